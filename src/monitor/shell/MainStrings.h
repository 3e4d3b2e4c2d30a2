#pragma once

#include <QString>

#include <functional>

// The main window's message texts in the active language, copied from its
// translation table at creation and after every language switch.
struct MainStrings {
    QString strsAggiornamento;
    QString strsAllarme;
    QString strsDataOra;
    QString strsEmailInviata;
    QString strsErrore;
    QString strsGetHelp;
    QString strsHIDProdotto;
    QString strsHIDProductID;
    QString strsHIDProduttore;
    QString strsHIDSeriale;
    QString strsHIDVendorID;
    QString strsHIDVersione;
    QString strsInstallaPDF;
    QString strsLimiteTemp;
    QString strsNoAcq;
    QString strsPushInviata;
    QString strsRilevata;
    QString strssSMSInviato;
    QString strsStartAcq;
    QString strsStatoConnesso;
    QString strsStatoDisconnesso;
    QString strsStatoInFunz;
    QString strsStopAcq;
    QString strsSuperataSoglia;
    QString strsSuperateSoglie;
    QString strsTemp;
    QString strsTempUmi;
    QString strsTitoloGrafico_T;
    QString strsTitoloGrafico_T_U;
    QString strsTitoloGrafico_U;
    QString strsUmi;
    QString strsUserPassInvalid;
    QString strsNoValidEmail2;
    QString strsValoriRange;
    QString strsTempSuperata;
    QString strsUmiSuperata;
    QString strsTempUmiSuperata;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const std::function<QString(const QString&)>& lookup);
};

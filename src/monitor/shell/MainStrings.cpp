#include "MainStrings.h"

#define VENTARO_LOOKUP(id) id = lookup(QStringLiteral(#id))

void MainStrings::UpdateStrings(const std::function<QString(const QString&)>& lookup) {
    VENTARO_LOOKUP(strsAggiornamento);
    VENTARO_LOOKUP(strsAllarme);
    VENTARO_LOOKUP(strsDataOra);
    VENTARO_LOOKUP(strsEmailInviata);
    VENTARO_LOOKUP(strsErrore);
    VENTARO_LOOKUP(strsGetHelp);
    VENTARO_LOOKUP(strsHIDProdotto);
    VENTARO_LOOKUP(strsHIDProductID);
    VENTARO_LOOKUP(strsHIDProduttore);
    VENTARO_LOOKUP(strsHIDSeriale);
    VENTARO_LOOKUP(strsHIDVendorID);
    VENTARO_LOOKUP(strsHIDVersione);
    VENTARO_LOOKUP(strsInstallaPDF);
    VENTARO_LOOKUP(strsLimiteTemp);
    VENTARO_LOOKUP(strsNoAcq);
    VENTARO_LOOKUP(strsPushInviata);
    VENTARO_LOOKUP(strsRilevata);
    VENTARO_LOOKUP(strssSMSInviato);
    VENTARO_LOOKUP(strsStartAcq);
    VENTARO_LOOKUP(strsStatoConnesso);
    VENTARO_LOOKUP(strsStatoDisconnesso);
    VENTARO_LOOKUP(strsStatoInFunz);
    VENTARO_LOOKUP(strsStopAcq);
    VENTARO_LOOKUP(strsSuperataSoglia);
    VENTARO_LOOKUP(strsSuperateSoglie);
    VENTARO_LOOKUP(strsTemp);
    VENTARO_LOOKUP(strsTempUmi);
    VENTARO_LOOKUP(strsTitoloGrafico_T);
    VENTARO_LOOKUP(strsTitoloGrafico_T_U);
    VENTARO_LOOKUP(strsTitoloGrafico_U);
    VENTARO_LOOKUP(strsUmi);
    VENTARO_LOOKUP(strsUserPassInvalid);
    VENTARO_LOOKUP(strsNoValidEmail2);
    VENTARO_LOOKUP(strsValoriRange);
    VENTARO_LOOKUP(strsTempSuperata);
    VENTARO_LOOKUP(strsUmiSuperata);
    VENTARO_LOOKUP(strsTempUmiSuperata);
}

#undef VENTARO_LOOKUP

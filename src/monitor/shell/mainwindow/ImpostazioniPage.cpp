/*
 * Fills the ribbon page for the program's preferences: language, temperature unit, behaviour at
 * the start, alarms, notification icons and the service tool. Two small helpers make a combo box
 * or a check box with its starting state, and one builder for each group uses them or the ribbon
 * functions. What is set here are the defaults a new window shows; reading or storing saved
 * preferences is not done in this code.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "RibbonPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The items must be added before the index is set. On an empty combo box index 1 is not valid, and
// adding the items afterwards would select the first one, so the language would start as English
// instead of Italian. The index counts from zero.
QComboBox* newSelector(QWidget* parent, const char* name, const QStringList& items, int index) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    return combo;
}

// The starting state is a required argument, so each call has to spell out its default.
QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& text, bool checked) {
    auto* box = Named(new QCheckBox(text, parent), name);
    box->setChecked(checked);
    return box;
}

// Splits the group into two columns, the selectors first and the check boxes second. All of them
// have the group as parent, while the columns only arrange them.
void buildPreferencesGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarPreferenze =
        AddRibbonGroup(page, "AdvToolBarPreferenze", QStringLiteral("Altre Preferenze"));

    QVBoxLayout* selectors = AddRibbonColumn(group);
    auto* language = new QHBoxLayout;
    w.LblLingua = NewLabel(group, "LblLingua", QStringLiteral("Lingua"));
    // Italian is the language the window is made in.
    w.cmdLingua = newSelector(
        group, "cmdLingua",
        {QStringLiteral(" English "), QStringLiteral(" Italiano "), QStringLiteral(" Español ")},
        1);
    w.cmdLingua->setToolTip(QStringLiteral("Cambia lingua"));
    language->addWidget(w.LblLingua);
    language->addWidget(w.cmdLingua);
    selectors->addLayout(language);
    // Index 0 selects °C, which agrees with the unit written in the fixed labels of the chart and
    // device pages.
    w.cmbGradi =
        newSelector(group, "cmbGradi", {QStringLiteral(" °C "), QStringLiteral(" °F ")}, 0);
    w.cmbGradi->setToolTip(QStringLiteral("Unità di misura della temperatura"));
    // The left alignment keeps the short unit list at its natural width; without it the combo box
    // would be stretched over the whole column.
    selectors->addWidget(w.cmbGradi, 0, Qt::AlignLeft);
    selectors->addStretch(1);

    QVBoxLayout* switches = AddRibbonColumn(group);
    // By default the program opens its window and does not start hidden in the notification area.
    w.ChkAvviaRidotto =
        newCheckBox(group, "ChkAvviaRidotto", QStringLiteral("Avvia ridotto ad icona"), false);
    w.ChkAvviaRidotto->setToolTip(
        QStringLiteral("Avvia il programma nascosto nell'area di notifica"));
    // Checked by default, so the acquisition is meant to begin as soon as a sensor is connected,
    // without a press on Inizia1.
    w.ChkAutoStartMonitor = newCheckBox(group, "ChkAutoStartMonitor",
                                        QStringLiteral("Inizia acquisizione all'avvio"), true);
    w.ChkAutoStartMonitor->setToolTip(
        QStringLiteral("Inizia l'acquisizione appena viene collegato un sensore"));
    w.ChkAutoUpdate =
        newCheckBox(group, "ChkAutoUpdate", QStringLiteral("Aggiornamenti automatici"), true);
    w.ChkAutoUpdate->setToolTip(
        QStringLiteral("Cerca aggiornamenti del programma all'avvio e ogni 7 giorni"));
    switches->addWidget(w.ChkAvviaRidotto);
    switches->addWidget(w.ChkAutoStartMonitor);
    switches->addWidget(w.ChkAutoUpdate);
}

// The group holds one button for the detailed alarm settings and two toggles, one for each way of
// raising an alarm. The toggles are separate, so e-mail and pop-up can be chosen independently.
void buildAlarmGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarAllarmi = AddRibbonGroup(page, "AdvToolBarAllarmi", QStringLiteral("Allarmi"));
    w.AdvBtnImpostazioni =
        AddRibbonButton(w.AdvToolBarAllarmi, "AdvBtnImpostazioni",
                        QStringLiteral("Impostazioni Avanzate"), QStyle::SP_FileDialogDetailedView);
    w.AdvBtnImpostazioni->setToolTip(QStringLiteral("Apre le impostazioni degli allarmi"));
    w.CheckAllarmeEmail =
        AddRibbonToggle(w.AdvToolBarAllarmi, "CheckAllarmeEmail", QStringLiteral("Allarme email"),
                        QStyle::SP_MessageBoxInformation, false);
    w.CheckAllarmeEmail->setToolTip(QStringLiteral("Abilita/Disabilita l'allarme via email"));
    w.MostraPopUp =
        AddRibbonToggle(w.AdvToolBarAllarmi, "MostraPopUp", QStringLiteral("Allarme pop-up"),
                        QStyle::SP_MessageBoxWarning, true);
    w.MostraPopUp->setToolTip(QStringLiteral("Abilita/Disabilita l'allarme pop-up"));
}

void buildTrayGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarNotifica =
        AddRibbonGroup(page, "AdvToolBarNotifica", QStringLiteral("Area di notifica "));
    w.CheckTempTrayIcon =
        AddRibbonToggle(w.AdvToolBarNotifica, "CheckTempTrayIcon", QStringLiteral("Icona Temp."),
                        QStyle::SP_DesktopIcon, true);
    w.CheckTempTrayIcon->setToolTip(
        QStringLiteral("Mostra/Nascondi l'icona della temperatura nell'area di notifica"));
    // Disabling a button doesn't change whether it is checked. The state given here is therefore
    // kept and shows again once the toggle is enabled.
    w.CheckRHTrayIcon =
        AddRibbonToggle(w.AdvToolBarNotifica, "CheckRHTrayIcon", QStringLiteral("Icona Umidità"),
                        QStyle::SP_DesktopIcon, true);
    w.CheckRHTrayIcon->setToolTip(
        QStringLiteral("Mostra/Nascondi l'icona dell'umidità nell'area di notifica"));
    // Only a humidity sensor makes the humidity icon meaningful.
    w.CheckRHTrayIcon->setEnabled(false);
}

void buildServiceGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarServizio = AddRibbonGroup(page, "AdvToolBarServizio", QStringLiteral("Servizio"));
    w.AdvBtnServizio =
        AddRibbonButton(w.AdvToolBarServizio, "AdvBtnServizio", QStringLiteral("Gestione Servizio"),
                        QStyle::SP_ComputerIcon);
    w.AdvBtnServizio->setToolTip(QStringLiteral("Avvia utility gestione Servizio"));
}

} // namespace

// Only the two buttons that open something else are passed to DisableUntilWired. The selectors,
// check boxes and toggles are left out of the list, and the humidity toggle is disabled by its own
// builder.
void BuildImpostazioniPage(QTabWidget* pager, MainWidgets& w) {
    w.AdvPageImpostazioni =
        AddRibbonPage(pager, "AdvPageImpostazioni", QStringLiteral("Impostazioni"));
    buildPreferencesGroup(w.AdvPageImpostazioni, w);
    buildAlarmGroup(w.AdvPageImpostazioni, w);
    buildTrayGroup(w.AdvPageImpostazioni, w);
    buildServiceGroup(w.AdvPageImpostazioni, w);
    DisableUntilWired({w.AdvBtnImpostazioni, w.AdvBtnServizio});
}

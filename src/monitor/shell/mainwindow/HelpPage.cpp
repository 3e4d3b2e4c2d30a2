/*
 * Fills the ribbon page for the manual, the contacts and the program's own information and update.
 * Three builders each make a group with two buttons and store them in MainWidgets. No action is
 * attached here, so all six buttons are passed to DisableUntilWired at the end.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "RibbonPages.h"

#include <QGroupBox>
#include <QToolButton>

namespace {

// The texts of the two buttons are close, but their tooltips differ: the first opens the PDF
// manual, the second tells how to get the description of a control.
void buildGuideGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarGuida = AddRibbonGroup(page, "AdvToolBarGuida", QStringLiteral("Guida"));
    w.AdvGlowManuale = AddRibbonButton(w.AdvToolBarGuida, "AdvGlowManuale",
                                       QStringLiteral("Manuale"), QStyle::SP_DialogHelpButton);
    w.AdvGlowManuale->setToolTip(QStringLiteral("Apre il manuale in formato PDF"));
    w.AdvBtnGuida = AddRibbonButton(w.AdvToolBarGuida, "AdvBtnGuida", QStringLiteral("Guida"),
                                    QStyle::SP_TitleBarContextHelpButton);
    w.AdvBtnGuida->setToolTip(QStringLiteral("Come ottenere la descrizione di ogni controllo"));
}

void buildContactsGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarContatti = AddRibbonGroup(page, "AdvToolBarContatti", QStringLiteral("Contatti"));
    w.AdvBtnWeb = AddRibbonButton(w.AdvToolBarContatti, "AdvBtnWeb", QStringLiteral("Sito Web"),
                                  QStyle::SP_DriveNetIcon);
    w.AdvBtnWeb->setToolTip(QStringLiteral("Apre il sito Web del produttore"));
    w.AdvBtnEmail = AddRibbonButton(w.AdvToolBarContatti, "AdvBtnEmail", QStringLiteral("E-mail"),
                                    QStyle::SP_FileLinkIcon);
    w.AdvBtnEmail->setToolTip(QStringLiteral("Scrive un'e-mail all'assistenza"));
}

// AdvBtnUpdate is the update search on demand; the automatic one has its check box, ChkAutoUpdate,
// on the settings page.
void buildProgramGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarProgramma =
        AddRibbonGroup(page, "AdvToolBarProgramma", QStringLiteral("Programma"));
    w.AdvBtnInfo =
        AddRibbonButton(w.AdvToolBarProgramma, "AdvBtnInfo", QStringLiteral("Informazioni"),
                        QStyle::SP_MessageBoxInformation);
    w.AdvBtnInfo->setToolTip(QStringLiteral("Informazioni sul programma"));
    w.AdvBtnUpdate = AddRibbonButton(w.AdvToolBarProgramma, "AdvBtnUpdate",
                                     QStringLiteral("Update"), QStyle::SP_BrowserReload);
    w.AdvBtnUpdate->setToolTip(QStringLiteral("Cerca e installa gli aggiornamenti del programma"));
}

} // namespace

// The list must come after the builders, because it copies the button pointers as they are at that
// moment. A button added to a group has to be added to the list as well if it has no action yet.
void BuildHelpPage(QTabWidget* pager, MainWidgets& w) {
    w.AdvPageHelp = AddRibbonPage(pager, "AdvPageHelp", QStringLiteral("Help"));
    buildGuideGroup(w.AdvPageHelp, w);
    buildContactsGroup(w.AdvPageHelp, w);
    buildProgramGroup(w.AdvPageHelp, w);
    DisableUntilWired({w.AdvGlowManuale, w.AdvBtnGuida, w.AdvBtnWeb, w.AdvBtnEmail, w.AdvBtnInfo,
                       w.AdvBtnUpdate});
}

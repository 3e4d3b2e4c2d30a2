/*
 * Builds the ribbon page for the web account: the login, the sending of readings with its sensor
 * code, and the home automation button. BuildWebPage makes the page first, because each group is
 * inserted into the page's row, and then adds the groups from left to right. The controls are kept
 * in the shared widget struct. The action buttons and the two sending switches start disabled,
 * while the text fields and the code list accept input from the start.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "RibbonPages.h"
#include "common/widgets/StatusShape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fills the third row of the login grid, which buildLoginGroup leaves free below the user name and
// the password.
void buildLoginState(QGroupBox* group, QGridLayout* grid, MainWidgets& w) {
    auto* state = new QHBoxLayout;
    w.shStatoLogin = Named(new StatusShape(group), "shStatoLogin");
    w.shStatoLogin->setToolTip(QStringLiteral("Stato dell'accesso: verde se l'accesso è valido"));
    w.btnLogin = Named(new QPushButton(QStringLiteral("Login"), group), "btnLogin");
    w.btnLogin->setToolTip(QStringLiteral("Accede all'account Web o ne esce"));
    w.ProgressBarLogin = Named(new QProgressBar(group), "ProgressBarLogin");
    // Different limits give a measured bar: a value of 3 fills 30% of it. Equal limits of 0 would
    // show Qt's endless busy animation instead.
    w.ProgressBarLogin->setRange(0, 10);
    w.ProgressBarLogin->setTextVisible(false);
    w.ProgressBarLogin->setFixedSize(60, 10);
    // Shown only while a login request is outstanding.
    w.ProgressBarLogin->hide();
    AddWidgets(state, {w.shStatoLogin, w.btnLogin, w.ProgressBarLogin});
    state->addStretch(1);
    // Row 2, column 0, spanning one row and two columns, so this line runs below both the captions
    // and the fields.
    grid->addLayout(state, 2, 0, 1, 2);
}

void buildLoginGroup(QWidget* page, MainWidgets& w) {
    // The struct keeps the group for the rest of the program, and the local name serves as the
    // parent of what follows.
    QGroupBox* group = w.AdvToolBar11 =
        AddRibbonGroup(page, "AdvToolBar11", QStringLiteral("Login"));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    w.Label2 = NewLabel(group, "Label2", QStringLiteral("Username: "));
    w.WebUsername = NewEdit(group, "WebUsername", QString(), 120);
    w.WebUsername->setToolTip(QStringLiteral("Nome utente dell'account Web"));
    w.Label4 = NewLabel(group, "Label4", QStringLiteral("Password:"));
    w.WebPassword = NewEdit(group, "WebPassword", QString(), 120);
    // Masks only what is drawn; text() still returns the password as typed.
    w.WebPassword->setEchoMode(QLineEdit::Password);
    w.WebPassword->setToolTip(QStringLiteral("Password dell'account Web"));
    grid->addWidget(w.Label2, 0, 0);
    grid->addWidget(w.WebUsername, 0, 1);
    grid->addWidget(w.Label4, 1, 0);
    grid->addWidget(w.WebPassword, 1, 1);
    buildLoginState(group, grid, w);
    // The group's own layout is a single row, so the grid enters it through a column. This also
    // gives the grid, made without a parent, its owner.
    AddRibbonColumn(group)->addLayout(grid);
}

void buildSensorCodeRow(QGroupBox* group, QVBoxLayout* column, MainWidgets& w) {
    auto* code = new QHBoxLayout;
    w.Label3 = NewLabel(group, "Label3", QStringLiteral("Codice Sensore"));
    w.CodiceSens = Named(new QComboBox(group), "CodiceSens");
    // Editable, so a code can be typed even when the list is empty or does not hold it.
    w.CodiceSens->setEditable(true);
    // The list holds the codes of the last login only; Enter adds nothing.
    w.CodiceSens->setInsertPolicy(QComboBox::NoInsert);
    // A ninth code makes the open list scroll instead of growing further.
    w.CodiceSens->setMaxVisibleItems(8);
    w.CodiceSens->setFixedWidth(80);
    w.CodiceSens->setToolTip(QStringLiteral("Codice del sensore nell'account Web (5 caratteri)"));
    w.shStatoSens = Named(new StatusShape(group), "shStatoSens");
    w.shStatoSens->setToolTip(
        QStringLiteral("Stato dell'associazione: verde se il codice è valido"));
    w.btnVerifica =
        Named(new QPushButton(QStringLiteral("Associa/Verifica"), group), "btnVerifica");
    w.btnVerifica->setToolTip(
        QStringLiteral("Associa il codice del sensore all'account e lo verifica"));
    AddWidgets(code, {w.Label3, w.CodiceSens, w.shStatoSens, w.btnVerifica});
    code->addStretch(1);
    column->addLayout(code);
}

void buildSendGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBar18 =
        AddRibbonGroup(page, "AdvToolBar18", QStringLiteral("Invio dati"));
    QVBoxLayout* column = AddRibbonColumn(group);
    w.chkSendWeb =
        Named(new QCheckBox(QStringLiteral("Invia dati al server"), group), "chkSendWeb");
    w.chkSendWeb->setToolTip(QStringLiteral("Invia ogni lettura all'account Web"));
    w.chkAbilitaPush =
        Named(new QCheckBox(QStringLiteral("Abilita notifiche push"), group), "chkAbilitaPush");
    w.chkAbilitaPush->setToolTip(
        QStringLiteral("Invia una notifica push al dispositivo associato in caso di allarme"));
    // Sending needs a confirmed sensor code, pushing needs sending.
    w.chkSendWeb->setEnabled(false);
    w.chkAbilitaPush->setEnabled(false);
    column->addWidget(w.chkSendWeb);
    column->addWidget(w.chkAbilitaPush);
    // Called last, so the code row sits below both switches in the same column.
    buildSensorCodeRow(group, column, w);
}

void buildHubGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarDomotica =
        AddRibbonGroup(page, "AdvToolBarDomotica", QStringLiteral("Domotica"));
    w.AdvBtnDomotica = AddRibbonButton(group, "AdvBtnDomotica", QStringLiteral("MQTT e Webhook"),
                                       QStyle::SP_DriveNetIcon);
    w.AdvBtnDomotica->setToolTip(
        QStringLiteral("Pubblica letture e allarmi su un broker MQTT e invia gli allarmi a un "
                       "indirizzo web"));
}

} // namespace

void BuildWebPage(QTabWidget* pager, MainWidgets& w) {
    // The doubled ampersand shows as one and makes no shortcut.
    w.AdvPageWeb = AddRibbonPage(pager, "AdvPageWeb", QStringLiteral("Web && App"));
    buildLoginGroup(w.AdvPageWeb, w);
    buildSendGroup(w.AdvPageWeb, w);
    buildHubGroup(w.AdvPageWeb, w);
    // These buttons come from three different groups, so they are disabled together once every
    // group is built and the pointers are set. The sending switches are not in the list because
    // they wait for a state, not just for a handler.
    DisableUntilWired({w.btnLogin, w.btnVerifica, w.AdvBtnDomotica});
}

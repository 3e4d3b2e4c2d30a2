/*
 * Builds the e-mail settings page on one grid and ties its controls to the stored alarm values.
 * The constructor runs three builders that fill grid rows 0 to 6, 7 to 10 and 11 to 12 and leave
 * the control pointers in w_. declareSettings hands those same pointers to the settings group,
 * which reads and writes the values through them. The two default texts at the end are what the
 * subject and body hold until a stored value replaces them.
 */
#include "EmailPage.h"

#include "AlarmDialogKit.h"
#include "AlarmSettingValues.h"
#include "common/settings/MonitorValues.h"
#include "common/widgets/ControlValues.h"

using namespace DialogKit;

namespace {

// Row numbers are literals here and in the two builders below. A row added in the middle means
// renumbering every later one, including the row stretches in the constructor.
void BuildServerFields(QWidget* page, EmailPageWidgets& w, QGridLayout* grid) {
    w.Label13 = NewLabel(page, "Label13", QStringLiteral("SMTP Server"));
    w.LblSMTP = NewEdit(page, "LblSMTP");
    AddField(grid, 0, w.Label13, w.LblSMTP);
    w.Label14 = NewLabel(page, "Label14", QStringLiteral("Porta"));
    // "25" gives the field a text that PortNumber can parse before anything has been stored. An
    // empty field would be refused when the e-mail is prepared.
    w.LblPorta = NewEdit(page, "LblPorta", QStringLiteral("25"));
    AddField(grid, 1, w.Label14, w.LblPorta);
    w.Label15 = NewLabel(page, "Label15", QStringLiteral("Username:"));
    w.Lblusername = NewEdit(page, "Lblusername");
    AddField(grid, 2, w.Label15, w.Lblusername);
    w.Label16 = NewLabel(page, "Label16", QStringLiteral("Password:"));
    w.Lblpassword = NewMaskedEdit(page, "Lblpassword");
    AddField(grid, 3, w.Label16, w.Lblpassword);
    w.chkSavePassword = NewCheckBox(page, "chkSavePassword", QStringLiteral("Salva Password"));
    w.chkSavePassword->setToolTip(QStringLiteral("Memorizza la password in forma protetta"));
    grid->addWidget(w.chkSavePassword, 4, 1);
    w.Label17 = NewLabel(page, "Label17", QStringLiteral("Auth"));
    // The position of an item is its meaning: PreparaEmail copies the current index into authItem,
    // where 0 is "Nessuna" and 1 is "Login". Reordering the items would change what stored
    // settings mean.
    w.cmbAuth = NewList(page, "cmbAuth", {QStringLiteral("Nessuna"), QStringLiteral("Login")}, 1);
    AddField(grid, 5, w.Label17, w.cmbAuth);
    w.Label18 = NewLabel(page, "Label18", QStringLiteral("SSL/TLS"));
    // The index becomes sslItem, so the order 0 "Default", 1 "Abilitato", 2 "Disabilitato" has to
    // stay.
    w.cmbSSL = NewList(
        page, "cmbSSL",
        {QStringLiteral("Default"), QStringLiteral("Abilitato"), QStringLiteral("Disabilitato")},
        0);
    AddField(grid, 6, w.Label18, w.cmbSSL);
}

// Subject and body start from the default texts. The placeholders are filled in the body only,
// when the e-mail is prepared; the subject is taken as typed.
void BuildMessageFields(QWidget* page, EmailPageWidgets& w, QGridLayout* grid) {
    w.Label19 = NewLabel(page, "Label19", QStringLiteral("Da:"));
    w.LblFrom = NewEdit(page, "LblFrom");
    AddField(grid, 7, w.Label19, w.LblFrom);
    w.Label20 = NewLabel(page, "Label20", QStringLiteral("A:"));
    w.LblDest = NewEdit(page, "LblDest");
    w.LblDest->setToolTip(QStringLiteral("Indirizzi dei destinatari, separati da virgole"));
    AddField(grid, 8, w.Label20, w.LblDest);
    w.Label21 = NewLabel(page, "Label21", QStringLiteral("Oggetto:"));
    w.LblOggetto = NewEdit(page, "LblOggetto", DefaultEmailSubject());
    AddField(grid, 9, w.Label21, w.LblOggetto);
    w.Label22 = NewLabel(page, "Label22", QStringLiteral("Testo:"));
    w.TestoEmail = Named(new QPlainTextEdit(DefaultEmailBody(), page), "TestoEmail");
    // Tab moves on to the next control, as in every field of the dialog.
    w.TestoEmail->setTabChangesFocus(true);
    AddField(grid, 10, w.Label22, w.TestoEmail);
    w.Label24 = NewLegend(page, "Label24");
    // Top alignment keeps the legend beside the first lines of the body when that row grows
    // taller.
    grid->addWidget(w.Label24, 10, 2, Qt::AlignTop);
}

// The light and the test button share one grid cell through a nested layout, which the grid takes
// over. The stretch behind them keeps both at the left edge. The memo below spans columns 1 and 2.
void BuildStatusFields(QWidget* page, EmailPageWidgets& w, QGridLayout* grid) {
    w.Label25 = NewLabel(page, "Label25", QStringLiteral("Stato:"));
    w.shStatoEmail = Named(new RoundLed(page), "shStatoEmail");
    w.InviaEmail = NewButton(page, "InviaEmail", QStringLiteral("Invia email di prova"));
    w.InviaEmail->setToolTip(QStringLiteral("Invia un'email di prova con le impostazioni attuali"));
    w.StatusMemo = Named(new QPlainTextEdit(page), "StatusMemo");
    // Read-only stops the user's typing, not the program: clearEmailStatus and appendEmailStatus
    // still change the text.
    w.StatusMemo->setReadOnly(true);
    auto* status = new QHBoxLayout;
    status->addWidget(w.shStatoEmail);
    status->addWidget(w.InviaEmail);
    status->addStretch(1);
    grid->addWidget(w.Label25, 11, 0);
    grid->addLayout(status, 11, 1);
    grid->addWidget(w.StatusMemo, 12, 1, 1, 2);
}

} // namespace

EmailPage::EmailPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AdvOfficePage2"));
    auto* grid = new QGridLayout(this);
    BuildServerFields(this, w_, grid);
    BuildMessageFields(this, w_, grid);
    BuildStatusFields(this, w_, grid);
    // The body gets the room the page has to spare.
    grid->setRowStretch(10, 2);
    // Rows 10 and 12 share the extra height roughly two to one. The other rows have no stretch and
    // keep their natural height.
    grid->setRowStretch(12, 1);
}

// DeclarePassword gets the check box as well as the field, so that keeping the password can depend
// on the tick.
void EmailPage::declareSettings(SettingsGroup& group) const {
    DeclareField(group, MonitorValues::Smtp, w_.LblSMTP);
    DeclareField(group, MonitorValues::Porta, w_.LblPorta);
    DeclareField(group, MonitorValues::User, w_.Lblusername);
    DeclareField(group, MonitorValues::Email, w_.LblDest);
    DeclareField(group, MonitorValues::From, w_.LblFrom);
    DeclareField(group, MonitorValues::Oggetto, w_.LblOggetto);
    DeclareMemo(group, MonitorValues::Testo, w_.TestoEmail);
    DeclarePressed(group, MonitorValues::SaveSmtpPass, w_.chkSavePassword);
    DeclarePassword(group, MonitorValues::SmtpPass, w_.Lblpassword, w_.chkSavePassword);
    // A stored index outside the list leaves nothing selected. The current index is then -1, which
    // is also how EmailPreparata marks "none".
    DeclareItem(group, MonitorValues::EmailSsl, w_.cmbSSL, ItemOutOfRange::SelectsNone);
    DeclareItem(group, MonitorValues::EmailAuth, w_.cmbAuth, ItemOutOfRange::SelectsNone);
}

QString DefaultEmailSubject() {
    return QStringLiteral("Allarme Temperatura/Umidità");
}

// The marks between dollar signs must keep the spelling that WithPlaceholders looks for. The runs
// of spaces make both labels 25 characters wide (21 + 4 and 17 + 8), so the values line up in a
// fixed-width font.
QString DefaultEmailBody() {
    return QStringLiteral("Allarme Temperatura/Umidità\n"
                          "\n"
                          "La temperatura e/o l'umidità rilevate dal sensore sono oltre la soglia "
                          "impostata.\n"
                          "\n"
                          "\n"
                          "Temperatura rilevata:    $temp$ °C\n"
                          "Umidità rilevata:        $RH$ %\n"
                          "\n"
                          "Data e Ora: $data$");
}

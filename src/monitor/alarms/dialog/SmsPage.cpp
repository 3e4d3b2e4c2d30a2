/*
 * Builds the SMS settings page on one grid and ties its controls to the stored alarm values. The
 * constructor runs one builder for the account in rows 0 to 4 and one for the message, the buttons
 * and the answer view in rows 5 to 8. Both leave their pointers in w_, which declareSettings then
 * hands to the settings group.
 */
#include "SmsPage.h"

#include "AlarmDialogKit.h"
#include "AlarmSettingValues.h"
#include "common/settings/MonitorValues.h"
#include "common/widgets/ControlValues.h"

using namespace DialogKit;

namespace {

// The longest message the SMS gateway takes in one part.
constexpr qsizetype SmsMaxLength = 160;

// The check box carries its own text, so it goes straight into column 1 of row 2 instead of
// through AddField with a label.
void BuildSmsAccount(QWidget* page, SmsPageWidgets& w, QGridLayout* grid) {
    w.Label26 = NewLabel(page, "Label26", QStringLiteral("Username:"));
    w.lblUserSMS = NewEdit(page, "lblUserSMS");
    AddField(grid, 0, w.Label26, w.lblUserSMS);
    w.Label27 = NewLabel(page, "Label27", QStringLiteral("Password:"));
    w.lblPasswordSMS = NewMaskedEdit(page, "lblPasswordSMS");
    AddField(grid, 1, w.Label27, w.lblPasswordSMS);
    w.chkSavePasswordSMS =
        NewCheckBox(page, "chkSavePasswordSMS", QStringLiteral("Salva Password"));
    w.chkSavePasswordSMS->setToolTip(QStringLiteral("Memorizza la password in forma protetta"));
    grid->addWidget(w.chkSavePasswordSMS, 2, 1);
    w.Label28 = NewLabel(page, "Label28", QStringLiteral("Da:"));
    w.edtMittenteSMS = NewEdit(page, "edtMittenteSMS", QStringLiteral("Allarme"));
    w.edtMittenteSMS->setToolTip(QStringLiteral("Nome o numero del mittente"));
    AddField(grid, 3, w.Label28, w.edtMittenteSMS);
    w.Label29 = NewLabel(page, "Label29", QStringLiteral("A:"));
    w.edtDestSMS = NewEdit(page, "edtDestSMS");
    w.edtDestSMS->setToolTip(QStringLiteral("Numero di telefono nel formato 39YYYXXXXXXX"));
    AddField(grid, 4, w.Label29, w.edtDestSMS);
}

// Row numbers continue from the account builder, so a row added there shifts all of these.
void BuildSmsMessage(QWidget* page, SmsPageWidgets& w, QGridLayout* grid) {
    w.Label30 = NewLabel(page, "Label30", QStringLiteral("Testo:"));
    w.TestoSMS = Named(new LimitedMemo(SmsMaxLength, page), "TestoSMS");
    // setPlainText bypasses the memo's limit, which holds only for keys and pastes. A longer
    // default text would therefore be shown whole and leave the user no room to add anything.
    w.TestoSMS->setPlainText(DefaultSmsText());
    // Tab leaves the memo instead of being typed into the message.
    w.TestoSMS->setTabChangesFocus(true);
    AddField(grid, 5, w.Label30, w.TestoSMS);
    w.Label31 = NewLegend(page, "Label31");
    grid->addWidget(w.Label31, 5, 2, Qt::AlignTop);
    w.lblNumChar = NewLabel(page, "lblNumChar", QStringLiteral("Numero caratteri"));
    grid->addWidget(w.lblNumChar, 6, 1);
    w.InviaSMS = NewButton(page, "InviaSMS", QStringLiteral("Invia SMS di prova"));
    w.InviaSMS->setToolTip(QStringLiteral("Invia un SMS di prova con le impostazioni attuali"));
    w.btnCreditoSMS = NewButton(page, "btnCreditoSMS", QStringLiteral("Credito Residuo"));
    w.btnCreditoSMS->setToolTip(QStringLiteral("Chiede il credito residuo dell'account SMS"));
    grid->addLayout(Row({w.InviaSMS, w.btnCreditoSMS}), 7, 1);
    w.Label32 = NewLabel(page, "Label32", QStringLiteral("ID Stato:"));
    w.WebBrowser1 = Named(new QTextBrowser(page), "WebBrowser1");
    // A clicked link does not make the view load another page; what it shows stays under the
    // program's control.
    w.WebBrowser1->setOpenLinks(false);
    AddField(grid, 8, w.Label32, w.WebBrowser1);
}

} // namespace

SmsPage::SmsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AdvOfficePage3"));
    auto* grid = new QGridLayout(this);
    BuildSmsAccount(this, w_, grid);
    BuildSmsMessage(this, w_, grid);
}

// The text is declared as a memo because it holds several lines. The password is declared together
// with its check box, so that keeping it can depend on the tick.
void SmsPage::declareSettings(SettingsGroup& group) const {
    DeclareField(group, MonitorValues::SmsUser, w_.lblUserSMS);
    DeclarePassword(group, MonitorValues::SmsPass, w_.lblPasswordSMS, w_.chkSavePasswordSMS);
    DeclareField(group, MonitorValues::SmsFrom, w_.edtMittenteSMS);
    DeclareField(group, MonitorValues::SmsTo, w_.edtDestSMS);
    DeclareMemo(group, MonitorValues::SmsTesto, w_.TestoSMS);
    DeclarePressed(group, MonitorValues::SaveSmsPass, w_.chkSavePasswordSMS);
}

// Counting each line break as two, this template is 134 characters long, which leaves 26 of the
// 160 for values longer than their placeholders. The marks between dollar signs must keep the
// spelling that WithPlaceholders looks for.
QString DefaultSmsText() {
    return QStringLiteral("La temperatura e/o l'umidità rilevate dal sensore sono oltre la soglia "
                          "impostata.\n"
                          "Temperatura: $temp$°C\n"
                          "Umidità: $RH$%\n"
                          "Data: $data$");
}

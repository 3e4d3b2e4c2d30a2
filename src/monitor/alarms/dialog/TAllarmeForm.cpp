/*
 * Runs the alarm settings dialog: it loads stored values into the controls, checks the e-mail page
 * and writes everything back on OK. The constructor builds and wires the controls; FormCreate then
 * loads the texts and settings, and FormShow refreshes the values the host keeps each time the
 * program shows the dialog. Sending is left to the host, with the outcome shown through the status
 * memo and the light. While stored values are being applied, a flag kept in the host says so.
 */
#include "TAllarmeForm.h"

#include "AlarmDialogBuilder.h"
#include "AlarmTextRules.h"
#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/MainWindowPlacement.h"
#include "monitor/sensor/Reading.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QShowEvent>

namespace {

const QColor GreyLight(192, 192, 192);
const QColor GreenLight(0, 255, 0);
const QColor RedLight(255, 0, 0);

} // namespace

// settings_ is built from w_, so w_ must stay declared before it in the class: members are
// initialised in declaration order, not in the order of this list.
TAllarmeForm::TAllarmeForm(SettingsStore& store, Prompts& prompts, Shell& shell, const Clock& clock,
                           GestioneLingua& lingua, const Lettura& lettura, QWidget* mainWindow,
                           AlarmDialogHost& host)
    : QDialog(mainWindow)
    , store_(store)
    , prompts_(prompts)
    , shell_(shell)
    , clock_(clock)
    , lettura_(lettura)
    , mainWindow_(mainWindow)
    , host_(host)
    , w_(BuildAlarmDialog(this))
    , settings_(w_) {
    setObjectName(QStringLiteral("TAllarmeForm"));
    setEmailLight(EmailLight::Grey);
    siLang1 = new SiLang(this, WindowTable(QStringLiteral("TAllarmeForm")), &lingua);
    connect(siLang1, &SiLang::ChangeLanguage, this, &TAllarmeForm::siLang1ChangeLanguage);
    wireControls();
}

void TAllarmeForm::wireControls() {
    wireLimitFields();
    wireInterval();
    wireSchedule();
    wireSwitches();
    wirePages();
    installKeyFilters();
    connect(w_.OK, &QPushButton::clicked, this, &TAllarmeForm::OKClick);
}

void TAllarmeForm::wirePages() {
    connect(w_.InviaEmail, &QPushButton::clicked, this, &TAllarmeForm::InviaEmailClick);
    connect(w_.BtnStartProgr, &QToolButton::clicked, this, &TAllarmeForm::BtnStartProgrClick);
    // textChanged also fires when the program sets the text, for instance while stored settings
    // are applied.
    connect(w_.TestoSMS, &QPlainTextEdit::textChanged, this, &TAllarmeForm::TestoSMSChange);
    connect(w_.InviaSMS, &QPushButton::clicked, this, &TAllarmeForm::testSmsWanted);
    connect(w_.btnCreditoSMS, &QPushButton::clicked, this, &TAllarmeForm::smsCreditWanted);
}

// The order matters: the strings come first because the group title uses them, then the stored
// values, then the limits taken from those values. creato_ turns true only after all three.
void TAllarmeForm::FormCreate() {
    WriteLog(QStringLiteral("Alarm setting"));
    UpdateStrings();
    // The builder made the schedule "ogni" with "24" chosen, and the wait
    // selectors' items, before anything is read into them.
    LeggiImpostazioniAllarme();
    // With no stored pop-up value, or no store to open, the check box follows the host's current
    // state.
    if (!popupStored_)
        w_.chkPopUp->setChecked(host_.popupOn());
    acceptAllLimits();
    creato_ = true;
    w_.GroupBox1->setTitle(strings_.strsLimiteTemp + QLatin1Char('(') + lettura_.UnitaTemp +
                           QStringLiteral(") "));
    // Called directly, because setting a check box from code does not emit clicked.
    chkEmailFunzionamRegolareClick();
    w_.AdvOfficePager1->setCurrentWidget(w_.AdvOfficePage1);
    // The template as it stands, placeholders and all.
    showSmsLength(SmsLength(w_.TestoSMS->toPlainText()));
}

void TAllarmeForm::openModal() {
    exec();
}

// A spontaneous show comes from the window system, such as restoring a minimised window. Skipping
// FormShow then keeps unsaved edits and the window's position.
void TAllarmeForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// The host's current values win over what was read from the store for these two switches and the
// wait.
void TAllarmeForm::FormShow() {
    w_.CheckAllarme->setChecked(host_.emailAlarmOn());
    w_.chkPopUp->setChecked(host_.popupOn());
    const QString period = QString::number(host_.alarmWaitSeconds());
    // Setting an equal text is skipped, so the field keeps its cursor and undo history.
    if (w_.IntervalloAllarme->text() != period)
        w_.IntervalloAllarme->setText(period);
    placeOverMainWindow(*this, mainWindow_, OverMainWindow::Centred);
    setEmailLight(EmailLight::Grey);
}

// Nothing is stored, and the dialog stays open, while the e-mail page does
// not describe an e-mail that can be sent.
void TAllarmeForm::OKClick() {
    // Goes first, so that a limit still pending is settled before anything is checked or stored.
    acceptPendingLimits();
    // Only a port that does not parse stops the dialog here. Recipient and server are checked by
    // InviaEmailClick.
    if (!PreparaEmail())
        return;
    SalvaImpostazioniAllarme();
    accept();
}

void TAllarmeForm::UpdateStrings() {
    strings_.UpdateStrings([this](const QString& id) { return siLang1->message(id); });
}

// The translation leaves the fields alone; the stored values replace
// whatever the user left unsaved, and the limits in effect follow them.
void TAllarmeForm::siLang1ChangeLanguage() {
    // The strings are refreshed before the title below is put together from them.
    UpdateStrings();
    LeggiImpostazioniAllarme();
    acceptAllLimits();
    w_.GroupBox1->setTitle(strings_.strsLimiteTemp + QLatin1Char('(') + lettura_.UnitaTemp +
                           QStringLiteral(") "));
    // The length is measured with the placeholders filled: "$temp$" counts as its current value
    // here, not as six characters.
    showSmsLength(SmsLength(withPlaceholders(w_.TestoSMS->toPlainText())));
}

void TAllarmeForm::SalvaImpostazioniAllarme() {
    WriteLog(QStringLiteral("Saving setting (alarm)..."));
    // The key exists only inside this if, so it is released before the closing log line.
    if (const auto key = store_.open()) {
        WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
        settings_.Write(*key);
    }
    WriteLog(QStringLiteral("Setting saved"));
}

void TAllarmeForm::LeggiImpostazioniAllarme() {
    WriteLog(QStringLiteral("Reading setting (alarm)..."));
    setLetturaImpostazioni(true);
    {
        // A handler that fails while a value is applied must not leave the
        // other rooms believing the settings are still being read.
        const auto done = qScopeGuard([this] { setLetturaImpostazioni(false); });
        // Cleared before the store is opened, so a failed open counts as "not stored" and no
        // result of an earlier read lingers.
        popupStored_ = false;
        if (const auto key = store_.open()) {
            WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
            popupStored_ = settings_.Read(*key);
        }
    }
    // The result is dropped; the call matters for its notice when the port does not parse. It
    // stands after the guarded block, so the reading flag is already off while that message is
    // open.
    PreparaEmail();
    WriteLog(QStringLiteral("Setting read"));
}

bool TAllarmeForm::LetturaImpostazioni() const {
    return host_.LetturaImpostazioni();
}

void TAllarmeForm::setLetturaImpostazioni(bool reading) {
    host_.setLetturaImpostazioni(reading);
}

// Takes a copy of the page at this moment, with the current reading and time already in the body.
// A port such as "abc" shows the error notice and yields no e-mail, so callers must test the
// result.
std::optional<EmailPreparata> TAllarmeForm::PreparaEmail() {
    const auto port = PortNumber(w_.LblPorta->text());
    if (!port) {
        prompts_.notice(Prompts::Icon::Critical, dialogTitle("mtError"),
                        PortErrorText(w_.LblPorta->text()));
        return std::nullopt;
    }
    EmailPreparata email;
    email.Destinatari = w_.LblDest->text();
    email.ServerSMTP = w_.LblSMTP->text();
    email.Utente = w_.Lblusername->text();
    email.Password = w_.Lblpassword->text();
    email.Mittente = w_.LblFrom->text();
    email.Porta = *port;
    email.Oggetto = emailSubject();
    email.Testo = emailText();
    email.sslItem = w_.cmbSSL->currentIndex();
    email.authItem = w_.cmbAuth->currentIndex();
    return email;
}

QString TAllarmeForm::emailSubject() const {
    return w_.LblOggetto->text();
}

QString TAllarmeForm::emailText() const {
    return withPlaceholders(w_.TestoEmail->toPlainText());
}

// The checks run in order and the first that fails is the one reported: port, then an "@" among
// the recipients, then the server. While another e-mail is on its way the click does nothing more.
// The prepared e-mail serves only these checks, as sendEmail takes no argument.
void TAllarmeForm::InviaEmailClick() {
    WriteLog(QStringLiteral("TestEmail"));
    setEmailLight(EmailLight::Grey);
    const auto email = PreparaEmail();
    if (!email)
        return;
    if (!email->Destinatari.contains(QLatin1Char('@')))
        inform(strings_.strsNoValidEmail);
    else if (email->ServerSMTP.isEmpty())
        inform(strings_.sNoValidServer);
    else if (!host_.emailOnItsWay())
        host_.sendEmail();
}

void TAllarmeForm::clearEmailStatus() {
    w_.StatusMemo->clear();
}

void TAllarmeForm::appendEmailStatus(const QString& line) {
    w_.StatusMemo->appendPlainText(line);
}

// The light is switched on for grey too, so grey is a colour of its own and not the light's off
// state. light_ remembers the choice.
void TAllarmeForm::setEmailLight(EmailLight light) {
    light_ = light;
    switch (light) {
    case EmailLight::Grey:
        w_.shStatoEmail->setColor(GreyLight);
        break;
    case EmailLight::Green:
        w_.shStatoEmail->setColor(GreenLight);
        break;
    case EmailLight::Red:
        w_.shStatoEmail->setColor(RedLight);
        break;
    }
    w_.shStatoEmail->setOn(true);
}

// The clock is read on each call, so texts filled at different moments can carry different times.
QString TAllarmeForm::withPlaceholders(const QString& text) const {
    return WithPlaceholders(text, lettura_.Temperatura, lettura_.Umidita, clock_.now());
}

// This and the switches below read the check boxes directly, so a change counts at once, before OK
// has stored it.
bool TAllarmeForm::smsOn() const {
    return w_.chkSMS->isChecked();
}

bool TAllarmeForm::startProgramOn() const {
    return w_.ChkStartProgr->isChecked();
}

bool TAllarmeForm::returnEmailOn() const {
    return w_.ChkEmailOK->isChecked();
}

bool TAllarmeForm::shutdownOn() const {
    return w_.ChkShutDown->isChecked();
}

bool TAllarmeForm::silentSensorAlarmOn() const {
    return w_.ChkSensoreSilenzioso->isChecked();
}

// Gives the text as it stands in the field, which may be half typed or no number.
QString TAllarmeForm::limitText(LimitField field) const {
    return edit(field)->text();
}

// The same test InviaEmailClick applies: an "@" anywhere is enough, and the address is not
// examined further.
bool TAllarmeForm::hasRecipient() const {
    return w_.LblDest->text().contains(QLatin1Char('@'));
}

void TAllarmeForm::showEmailPage() {
    w_.AdvOfficePager1->setCurrentWidget(w_.AdvOfficePage2);
}

void TAllarmeForm::inform(const QString& text) {
    prompts_.message(Prompts::Icon::Information, dialogTitle("mtInformation"), text);
}

// Titled like every message box of the program where the table names them,
// with the program's name where it does not.
QString TAllarmeForm::dialogTitle(const char* id) const {
    const QString title = siLang1->text(TableSection::Dialogs, QString::fromLatin1(id));
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

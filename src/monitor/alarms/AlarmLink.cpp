/*
 * Builds the alarm dialog, the countdown, the senders and the evaluation, and joins them. The
 * evaluation puts its questions through AlarmRequests and the dialog through AlarmDialogHost, both
 * implemented here; what they announce travels by signals connected once in the constructor.
 * Limits and switches are not copied into this class: each answer is read from the dialog, the
 * main window's toggles or the settings store when it is asked for. Readings come in through the
 * shared SensorLinkState, and ControllaAllarmi has the evaluation look at them.
 */
#include "AlarmLink.h"

#include "AlarmStrings.h"
#include "AlarmToggleGroup.h"
#include "AlarmToggles.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/ControlValues.h"
#include "dialog/TAllarmeForm.h"
#include "evaluation/LongTimer.h"
#include "mail/EmailDispatch.h"
#include "monitor/sensor/SensorLinkState.h"
#include "monitor/sensor/hid/HidDevice.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "shutdown/TTurnOffForm.h"
#include "sms/SmsDispatch.h"
#include "webhook/WebhookDispatch.h"

#include <QCoreApplication>

namespace {

// A store that does not open and a value that is missing both give an empty string, so callers
// cannot tell the two apart.
QString storedText(SettingsStore& store, const QString& name) {
    const auto key = store.open();
    return key ? key->readText(name).value_or(QString()) : QString();
}

MailJob jobFrom(const EmailPreparata& email, const QString& caFile) {
    MailJob job;
    job.host = email.ServerSMTP;
    job.port = email.Porta;
    job.user = email.Utente;
    job.password = email.Password;
    job.recipients = email.Destinatari;
    job.sender = email.Mittente;
    job.subject = email.Oggetto;
    job.body = email.Testo;
    job.tls = TlsModeFromItem(email.sslItem);
    job.authLogin = AuthLoginFromItem(email.authItem);
    job.caFile = caFile;
    return job;
}

} // namespace

// The dialog receives this object as its host while the link is still being built. Only the
// references declared before dialog_ are set by then, so a host call from the dialog's constructor
// must not need the senders or the evaluation.
AlarmLink::AlarmLink(const AlarmToggles& widgets, const SensorLinkState& sensor,
                     const AlarmStrings& strings, SettingsStore& store, const Platform& platform,
                     GestioneLingua& lingua, PushRequests& push, QWidget* mainWindow,
                     QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , sensor_(sensor)
    , strings_(strings)
    , store_(store)
    , platform_(platform)
    , push_(push)
    , dialog_(std::make_unique<TAllarmeForm>(store, *platform.prompts, *platform.shell,
                                             *platform.clock, lingua, sensor.lettura, mainWindow,
                                             static_cast<AlarmDialogHost&>(*this)))
    , countdown_(std::make_unique<TTurnOffForm>(*platform.power, lingua, mainWindow)) {
    // The senders are built on the dialog's widgets and callbacks, so they follow it. The wiring
    // comes last because connect() needs both ends to exist.
    createEmailDispatch();
    createSmsDispatch();
    webhook_ = std::make_unique<WebhookDispatch>([this] { return webhookReading(); },
                                                 Outbox::inDataFolder(), *platform.clock);
    // Owned as a child of the link, so it is deleted by QObject's destructor, after the dialog and
    // the senders are gone; its own destruction must not ask for them.
    evaluation_ = new AlarmEvaluation(widgets, sensor, strings, *platform.clock,
                                      static_cast<AlarmRequests&>(*this), this);
    StoreOnClick(w_.MostraPopUp, store_, MonitorValues::Popup);
    wireEvaluation();
    wireDialog();
}

// Defined here, where the types held by unique_ptr are complete; the header only declares most of
// them forward.
AlarmLink::~AlarmLink() = default;

// The countdown is modal for the user, yet opening it returns at once: the
// sensor's next reports arrive and are evaluated while it counts.
void AlarmLink::wireEvaluation() {
    connect(evaluation_, &AlarmEvaluation::conversionError, this, &AlarmLink::reportScheduleError);
    connect(evaluation_, &AlarmEvaluation::smsWanted, sms_.get(), &SmsDispatch::InviaSMSClick);
    connect(evaluation_, &AlarmEvaluation::pushRequested, this, [this] { push_.sendPush(); });
    connect(evaluation_, &AlarmEvaluation::programWanted, dialog_.get(),
            &TAllarmeForm::BtnStartProgrClick);
    connect(evaluation_, &AlarmEvaluation::countdownWanted, countdown_.get(), &QDialog::open);
    connect(countdown_.get(), &TTurnOffForm::powerOffFailed, evaluation_,
            &AlarmEvaluation::powerOffFailed);
    connect(evaluation_, &AlarmEvaluation::alarmMessage, webhook_.get(), &WebhookDispatch::post);
}

// Only the user's clicks on the main window's toggles run their mirrors;
// the dialog sets them from code without that.
void AlarmLink::wireDialog() {
    connect(w_.CheckAllarmeEmail, &QAbstractButton::clicked, dialog_.get(),
            &TAllarmeForm::CheckAllarmeEmailClick);
    connect(w_.MostraPopUp, &QAbstractButton::clicked, dialog_.get(),
            &TAllarmeForm::MostraPopUpClick);
    connect(dialog_.get(), &TAllarmeForm::regularEmailScheduled, evaluation_,
            &AlarmEvaluation::scheduleRegularEmail);
    connect(dialog_.get(), &TAllarmeForm::regularEmailSwitched, evaluation_,
            &AlarmEvaluation::runRegularEmailTimer);
    // The test uses the same slot as the evaluation's smsWanted, so it takes the path a real alarm
    // message takes.
    connect(dialog_.get(), &TAllarmeForm::testSmsWanted, sms_.get(), &SmsDispatch::InviaSMSClick);
    connect(dialog_.get(), &TAllarmeForm::smsCreditWanted, sms_.get(),
            &SmsDispatch::btnCreditoSMSClick);
}

void AlarmLink::FormCreate() {
    dialog_->FormCreate();
}

WebhookReading AlarmLink::webhookReading() const {
    const Lettura& reading = sensor_.lettura;
    const AlarmSettingsNow limits = settingsInForce();
    WebhookReading facts;
    facts.temperature = reading.Temperatura;
    // Without ModelloRH the humidity keeps its default, and both humidity limits below are
    // reported as not exceeded.
    if (sensor_.ModelloRH)
        facts.humidity = reading.Umidita;
    facts.unit = reading.UnitaTemp;
    // With no current device the model and the serial number keep their defaults.
    if (const HidDevice* device = sensor_.DispositivoCorrente) {
        facts.model = device->productName();
        facts.serial = device->serialNumber();
    }
    // The order is temperature above and below, then humidity above and below. The comparisons are
    // strict: with a maximum of 30 a reading of 30 is within the limit and 30.1 is over it.
    facts.limits = {reading.Temperatura > limits.SogliaTempMax,
                    reading.Temperatura < limits.SogliaTempMin,
                    sensor_.ModelloRH && reading.Umidita > limits.SogliaRHMax,
                    sensor_.ModelloRH && reading.Umidita < limits.SogliaRHMin};
    return facts;
}

void AlarmLink::createEmailDispatch() {
    // No prepared e-mail means no job. The CA file's name is read from the store as each job is
    // prepared, so a changed setting applies to the next one.
    const auto prepare = [this]() -> std::optional<MailJob> {
        const std::optional<EmailPreparata> email = dialog_->PreparaEmail();
        if (!email)
            return std::nullopt;
        return jobFrom(*email, storedText(store_, MonitorValues::SmtpCaFile));
    };
    EmailDispatch::StatusView view{
        [this] { dialog_->clearEmailStatus(); },
        [this](const QString& line) { dialog_->appendEmailStatus(line); },
        [this](bool ok) { dialog_->setEmailLight(ok ? EmailLight::Green : EmailLight::Red); }};
    emails_ = std::make_unique<EmailDispatch>(prepare, view, sensor_.lettura, strings_,
                                              *platform_.clock, Outbox::inDataFolder());
}

void AlarmLink::createSmsDispatch() {
    const SmsPageWidgets& page = dialog_->smsPage();
    const SmsWidgets widgets{page.lblUserSMS,     page.lblPasswordSMS, page.edtDestSMS,
                             page.edtMittenteSMS, page.TestoSMS,       page.WebBrowser1};
    // Passed as a function, not as finished texts, so that each call takes the strings the dialog
    // holds at that moment. The server's name below is likewise read from the store on each call.
    const auto texts = [this] {
        const AlarmDialogStrings& s = dialog_->strings();
        return SmsTexts{QString(), s.sNoValidPassword, s.sNoValidNumber, s.sNoValidMittente};
    };
    sms_ = std::make_unique<SmsDispatch>(
        widgets, *platform_.prompts, texts,
        [this](const QString& text) { return dialog_->withPlaceholders(text); },
        [this] { return storedText(store_, MonitorValues::SmsServer); }, Outbox::inDataFolder(),
        *platform_.clock);
}

void AlarmLink::ControllaAllarmi() {
    evaluation_->ControllaAllarmi();
}

// Until DialogoAllarmeCreato is true the change of unit is dropped here, not kept for later.
void AlarmLink::unitChanged(bool toFahrenheit) {
    if (dialog_->DialogoAllarmeCreato())
        dialog_->cambioUnitaTemperatura(toFahrenheit, strings_.strsLimiteTemp);
}

void AlarmLink::openDialog() {
    dialog_->openModal();
}

void AlarmLink::SalvaImpostazioniAllarme() {
    dialog_->SalvaImpostazioniAllarme();
}

void AlarmLink::reportScheduleError(const QString& text) {
    // A notice, not a message: the evaluation that reported the error goes on instead of waiting
    // for the user. WidgetPrompts also shows the same text only once while its box is open.
    platform_.prompts->notice(
        Prompts::Icon::Critical, QCoreApplication::applicationName(),
        QStringLiteral("'%1' is not a valid number of hours or time of day").arg(text));
}

// A snapshot read from the dialog on each call. The values are matched to the fields by position,
// so their order must follow AlarmSettingsNow; the four limit texts share a type, and swapping two
// of them would still compile.
AlarmSettingsNow AlarmLink::settingsInForce() const {
    return AlarmSettingsNow{dialog_->SogliaTempMin(),
                            dialog_->SogliaTempMax(),
                            dialog_->SogliaRHMin(),
                            dialog_->SogliaRHMax(),
                            dialog_->SogliaSpegnimento(),
                            dialog_->SogliaAvvioProgramma(),
                            dialog_->limitText(LimitField::TempMin),
                            dialog_->limitText(LimitField::TempMax),
                            dialog_->limitText(LimitField::RHMin),
                            dialog_->limitText(LimitField::RHMax),
                            dialog_->smsOn(),
                            dialog_->startProgramOn(),
                            dialog_->returnEmailOn(),
                            dialog_->shutdownOn(),
                            dialog_->silentSensorAlarmOn()};
}

bool AlarmLink::sendEmail() {
    return emails_->AvviaInvioEmail();
}

bool AlarmLink::sendEmailWith(const QString& subject, const QString& text) {
    return emails_->AvviaInvioEmail(EmailDispatch::MailText{subject, text});
}

bool AlarmLink::sendEmailHeaded(const QString& headline) {
    // The headline goes in twice, as the subject and as the text.
    return emails_->AvviaInvioEmail(
        EmailDispatch::MailText{headline, headline, EmailDispatch::MailText::DialogTextFollows});
}

bool AlarmLink::emailOnItsWay() const {
    return emails_->EmailInCorso();
}

AlarmText AlarmLink::alarmText() const {
    return {dialog_->emailSubject(), dialog_->emailText()};
}

bool AlarmLink::pushWanted() const {
    return push_.pushWanted();
}

double AlarmLink::temperatureMax() const {
    return dialog_->SogliaTempMax();
}

double AlarmLink::temperatureMin() const {
    return dialog_->SogliaTempMin();
}

bool AlarmLink::countdownOpen() const {
    // The countdown is opened without waiting for its result, so the window's visibility is what
    // tells that it is under way.
    return countdown_->isVisible();
}

bool AlarmLink::emailAlarmOn() const {
    return w_.CheckAllarmeEmail->isChecked();
}

void AlarmLink::setEmailAlarm(bool on) {
    // click() here would emit clicked and run CheckAllarmeEmailClick, calling back into the dialog
    // that asked for the change.
    w_.CheckAllarmeEmail->setChecked(on);
}

bool AlarmLink::popupOn() const {
    return w_.MostraPopUp->isChecked();
}

void AlarmLink::setPopup(bool on) {
    w_.MostraPopUp->setChecked(on);
}

QString AlarmLink::mainNoValidEmail2() const {
    return strings_.strsNoValidEmail2;
}

bool AlarmLink::LetturaImpostazioni() const {
    // The flag lives in the settings store, so whoever shares that store sees the same value.
    return store_.LetturaImpostazioni();
}

void AlarmLink::setLetturaImpostazioni(bool reading) {
    store_.setLetturaImpostazioni(reading);
}

qint64 AlarmLink::alarmWaitSeconds() const {
    // The timer's period is a thousand times the seconds, and a remainder is dropped: 90500 gives
    // 90.
    return w_.TimerAttesaAllarme->period() / 1000;
}

void AlarmLink::setAlarmWaitSeconds(qint64 seconds) {
    // The reverse of alarmWaitSeconds: 90 seconds become a period of 90000.
    w_.TimerAttesaAllarme->setPeriod(seconds * 1000);
}

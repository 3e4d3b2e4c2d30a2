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
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "shutdown/TTurnOffForm.h"
#include "sms/SmsDispatch.h"

#include <QCoreApplication>

namespace {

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

AlarmLink::AlarmLink(const AlarmToggles& widgets, const SensorLinkState& sensor,
                     const AlarmStrings& strings, SettingsStore& store, const Platform& platform,
                     GestioneLingua& lingua, QWidget* mainWindow, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , sensor_(sensor)
    , strings_(strings)
    , store_(store)
    , platform_(platform)
    , evaluation_(new AlarmEvaluation(widgets, sensor, strings, *platform.clock, *this, this)) {
    connect(evaluation_, &AlarmEvaluation::conversionError, this, &AlarmLink::reportScheduleError);
    StoreOnClick(w_.MostraPopUp, store_, MonitorValues::Popup);
    dialog_ = std::make_unique<TAllarmeForm>(store, *platform.prompts, *platform.shell,
                                             *platform.clock, lingua, sensor.lettura, mainWindow,
                                             static_cast<AlarmDialogHost&>(*this));
    countdown_ = std::make_unique<TTurnOffForm>(*platform.power, lingua, mainWindow);
    createEmailDispatch();
    createSmsDispatch();
}

AlarmLink::~AlarmLink() = default;

void AlarmLink::FormCreate() {
    dialog_->FormCreate();
}

void AlarmLink::createEmailDispatch() {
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
    emails_ = std::make_unique<EmailDispatch>(prepare, view, sensor_.lettura, strings_);
}

void AlarmLink::createSmsDispatch() {
    const SmsPageWidgets& page = dialog_->smsPage();
    const SmsWidgets widgets{page.lblUserSMS,     page.lblPasswordSMS, page.edtDestSMS,
                             page.edtMittenteSMS, page.TestoSMS,       page.WebBrowser1};
    const auto texts = [this] {
        const AlarmDialogStrings& s = dialog_->strings();
        return SmsTexts{QString(), s.sNoValidPassword, s.sNoValidNumber, s.sNoValidMittente};
    };
    sms_ = std::make_unique<SmsDispatch>(
        widgets, *platform_.prompts, texts,
        [this](const QString& text) { return dialog_->withPlaceholders(text); },
        [this] { return storedText(store_, MonitorValues::SmsServer); });
}

void AlarmLink::ControllaAllarmi() {
    evaluation_->ControllaAllarmi();
}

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
    platform_.prompts->notice(
        Prompts::Icon::Critical, QCoreApplication::applicationName(),
        QStringLiteral("'%1' is not a valid number of hours or time of day").arg(text));
}

AlarmSettingsNow AlarmLink::settings() const {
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
                            dialog_->shutdownOn()};
}

bool AlarmLink::AvviaInvioEmail() {
    return emails_->AvviaInvioEmail();
}

bool AlarmLink::EmailInCorso() const {
    return emails_->EmailInCorso();
}

void AlarmLink::InviaSMSClick() {
    sms_->InviaSMSClick();
}

void AlarmLink::btnCreditoSMSClick() {
    sms_->btnCreditoSMSClick();
}

void AlarmLink::setPushRoute(std::function<bool()> wanted, std::function<void()> send) {
    pushWanted_ = std::move(wanted);
    sendPush_ = std::move(send);
}

bool AlarmLink::pushWanted() const {
    return pushWanted_ && pushWanted_();
}

void AlarmLink::InviaPush() {
    if (sendPush_)
        sendPush_();
}

double AlarmLink::temperatureMax() const {
    return dialog_->SogliaTempMax();
}

double AlarmLink::temperatureMin() const {
    return dialog_->SogliaTempMin();
}

void AlarmLink::BtnStartProgrClick() {
    dialog_->BtnStartProgrClick();
}

bool AlarmLink::countdownOpen() const {
    return countdown_->isVisible();
}

// Modal for the user, yet the reading's handler returns at once: the
// sensor's next reports arrive and are evaluated while it counts.
void AlarmLink::showCountdown() {
    countdown_->open();
}

QAbstractButton* AlarmLink::CheckAllarmeEmail() const {
    return w_.CheckAllarmeEmail;
}

QAbstractButton* AlarmLink::MostraPopUp() const {
    return w_.MostraPopUp;
}

QString AlarmLink::mainNoValidEmail2() const {
    return strings_.strsNoValidEmail2;
}

bool AlarmLink::LetturaImpostazioni() const {
    return store_.LetturaImpostazioni();
}

void AlarmLink::setLetturaImpostazioni(bool reading) {
    store_.setLetturaImpostazioni(reading);
}

qint64 AlarmLink::alarmWaitSeconds() const {
    return w_.TimerAttesaAllarme->period() / 1000;
}

void AlarmLink::setAlarmWaitSeconds(qint64 seconds) {
    w_.TimerAttesaAllarme->setPeriod(seconds * 1000);
}

void AlarmLink::scheduleRegularEmail(int kind, const QString& hours) {
    evaluation_->scheduleRegularEmail(kind, hours);
}

void AlarmLink::runRegularEmailTimer(bool running) {
    evaluation_->runRegularEmailTimer(running);
}

#include "AlarmLink.h"

#include "AlarmStrings.h"
#include "AlarmToggleGroup.h"
#include "AlarmToggles.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/ControlValues.h"
#include "dialog/TAllarmeForm.h"
#include "evaluation/AlarmEvaluation.h"
#include "evaluation/LongTimer.h"
#include "mail/EmailDispatch.h"
#include "monitor/sensor/SensorLinkState.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "shutdown/TTurnOffForm.h"
#include "sms/SmsDispatch.h"

#include <QCoreApplication>
#include <QToolButton>

namespace {

// Settings values beyond the alarm group: where the SMS gateway answers, and
// a private certificate authority the SMTP server's certificate comes from.
const QString SmsServerValue = QStringLiteral("sms_server");
const QString SmtpCaFileValue = QStringLiteral("smtp_cafile");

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
                     QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , sensor_(sensor)
    , strings_(strings)
    , store_(store)
    , platform_(platform)
    , evaluation_(new AlarmEvaluation(widgets, sensor, strings, *platform.clock, this)) {
    connect(evaluation_, &AlarmEvaluation::conversionError, this, &AlarmLink::reportScheduleError);
    StoreOnClick(w_.MostraPopUp, store_, AlarmKeys::Popup);
}

AlarmDialogLinks AlarmLink::dialogLinks() {
    AlarmDialogLinks links;
    links.CheckAllarmeEmail = w_.CheckAllarmeEmail;
    links.MostraPopUp = w_.MostraPopUp;
    links.mainNoValidEmail2 = [this] { return strings_.strsNoValidEmail2; };
    links.letturaImpostazioni = [this] { return store_.LetturaImpostazioni(); };
    links.setLetturaImpostazioni = [this](bool reading) { store_.setLetturaImpostazioni(reading); };
    links.alarmWaitSeconds = [this] { return w_.TimerAttesaAllarme->period() / 1000; };
    links.setAlarmWaitSeconds = [this](qint64 seconds) {
        w_.TimerAttesaAllarme->setPeriod(seconds * 1000);
    };
    links.scheduleRegularEmail = [this](int kind, const QString& hours) {
        evaluation_->scheduleRegularEmail(kind, hours);
    };
    links.runRegularEmailTimer = [this](bool running) {
        evaluation_->runRegularEmailTimer(running);
    };
    links.AvviaInvioEmail = [this] {
        if (emails_)
            emails_->AvviaInvioEmail();
    };
    links.EmailInCorso = [this] { return emails_ && emails_->EmailInCorso(); };
    links.InviaSMSClick = [this] {
        if (sms_)
            sms_->InviaSMSClick();
    };
    links.btnCreditoSMSClick = [this] {
        if (sms_)
            sms_->btnCreditoSMSClick();
    };
    return links;
}

void AlarmLink::attach(TAllarmeForm* dialog, TTurnOffForm* countdown) {
    dialog_ = dialog;
    countdown_ = countdown;
    createEmailDispatch();
    createSmsDispatch();
    wireEvaluation();
}

void AlarmLink::createEmailDispatch() {
    const auto prepare = [this]() -> std::optional<MailJob> {
        const std::optional<EmailPreparata> email = dialog_->PreparaEmail();
        if (!email)
            return std::nullopt;
        return jobFrom(*email, storedText(store_, SmtpCaFileValue));
    };
    EmailDispatch::StatusView view{
        [this] { dialog_->clearEmailStatus(); },
        [this](const QString& line) { dialog_->appendEmailStatus(line); },
        [this](bool ok) { dialog_->setEmailLight(ok ? EmailLight::Green : EmailLight::Red); }};
    emails_ = new EmailDispatch(prepare, view, sensor_.lettura, strings_, this);
}

void AlarmLink::createSmsDispatch() {
    const SmsPage page = dialog_->smsPage();
    const SmsWidgets widgets{page.lblUserSMS,     page.lblPasswordSMS, page.edtDestSMS,
                             page.edtMittenteSMS, page.TestoSMS,       page.WebBrowser1};
    const auto texts = [this] {
        const AlarmDialogStrings& s = dialog_->strings();
        return SmsTexts{QString(), s.sNoValidPassword, s.sNoValidNumber, s.sNoValidMittente};
    };
    sms_ = new SmsDispatch(
        widgets, *platform_.prompts, texts,
        [this](const QString& text) { return dialog_->withPlaceholders(text); },
        [this] { return storedText(store_, SmsServerValue); }, this);
}

void AlarmLink::wireEvaluation() {
    AlarmActions& a = evaluation_->actions();
    a.settings = [this] {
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
    };
    a.AvviaInvioEmail = [this] { return emails_->AvviaInvioEmail(); };
    a.EmailInCorso = [this] { return emails_->EmailInCorso(); };
    a.InviaSMSClick = [this] { sms_->InviaSMSClick(); };
    a.BtnStartProgrClick = [this] { dialog_->BtnStartProgrClick(); };
    a.countdownOpen = [this] { return countdown_ && countdown_->isVisible(); };
    // Modal for the user, yet the reading's handler returns at once: the
    // sensor's next reports arrive and are evaluated while it counts.
    a.showCountdown = [this] {
        if (countdown_)
            countdown_->open();
    };
}

void AlarmLink::ControllaAllarmi() {
    if (dialog_)
        evaluation_->ControllaAllarmi();
}

void AlarmLink::unitChanged(bool toFahrenheit) {
    if (dialog_ && dialog_->DialogoAllarmeCreato())
        dialog_->cambioUnitaTemperatura(toFahrenheit, strings_.strsLimiteTemp);
}

void AlarmLink::openDialog() {
    if (dialog_)
        dialog_->openModal();
}

void AlarmLink::SalvaImpostazioniAllarme() {
    if (dialog_)
        dialog_->SalvaImpostazioniAllarme();
}

void AlarmLink::reportScheduleError(const QString& text) {
    platform_.prompts->message(
        Prompts::Icon::Critical, QCoreApplication::applicationName(),
        QStringLiteral("'%1' is not a valid number of hours or time of day").arg(text));
}

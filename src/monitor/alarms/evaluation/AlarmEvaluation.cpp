/*
 * Checks each reading against the limits in force and asks for the alarm actions: e-mail, SMS,
 * push, balloon, program start and shutdown countdown. azioniEseguite_ is the latch they share: an
 * action that goes out closes it, and the tick of TimerAttesaAllarme opens it again, so alarms
 * repeat no faster than the wait. A silent sensor brings no readings, so its alarm runs from
 * sensorSilent and the same tick. The regular e-mail has a timer of its own and leaves the latch
 * alone.
 */
#include "AlarmEvaluation.h"

#include "LongTimer.h"
#include "RegularEmailSchedule.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/AlarmStrings.h"
#include "monitor/alarms/AlarmToggles.h"
#include "monitor/alarms/dialog/AlarmTextRules.h"
#include "monitor/sensor/SensorLinkState.h"
#include "platform/Clock.h"

#include <QToolButton>

#include <utility>

namespace {

// Joins a note to the balloon's message: a line feed and a carriage return,
// as the users' e-mail and SMS notes have always been joined.
const QString NoteBreak = QStringLiteral("\n\r");

// A value equal to a limit is still inside: with 10 to 30, 30.0 is in and 30.1 is out.
bool outside(double value, double minimum, double maximum) {
    return value > maximum || value < minimum;
}

} // namespace

AlarmEvaluation::AlarmEvaluation(const AlarmToggles& widgets, const SensorLinkState& sensor,
                                 const AlarmStrings& strings, const Clock& clock,
                                 AlarmRequests& requests, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , sensor_(sensor)
    , strings_(strings)
    , clock_(clock)
    , requests_(requests) {
    connect(w_.TimerAttesaAllarme, &LongTimer::timeout, this,
            &AlarmEvaluation::TimerAttesaAllarmeTimer);
    connect(w_.TimerEmailFunzionamRegolare, &LongTimer::timeout, this,
            &AlarmEvaluation::TimerEmailFunzionamRegolareTimer);
}

void AlarmEvaluation::ControllaAllarmi() {
    const AlarmSettingsNow settings = requests_.settingsInForce();
    // Kept before the new state overwrites them, because the return message depends on the change
    // between two checks.
    const bool temperaturePrevious = fuoriLimiteTemp_;
    const bool humidityPrevious = fuoriLimiteUmi_;
    const Lettura& reading = sensor_.lettura;
    fuoriLimiteTemp_ = outside(reading.Temperatura, settings.SogliaTempMin, settings.SogliaTempMax);
    // Without ModelloRH the humidity never counts as out, whatever Umidita holds.
    fuoriLimiteUmi_ =
        sensor_.ModelloRH && outside(reading.Umidita, settings.SogliaRHMin, settings.SogliaRHMax);
    Q_EMIT limitsChecked({reading.Temperatura > settings.SogliaTempMax,
                          reading.Temperatura < settings.SogliaTempMin,
                          sensor_.ModelloRH && reading.Umidita > settings.SogliaRHMax,
                          sensor_.ModelloRH && reading.Umidita < settings.SogliaRHMin});
    // The latch is read once for the whole pass, so an e-mail that closes it does not hold back
    // the SMS, push or program start of the same pass.
    if (!azioniEseguite_)
        runArmedActions(settings);
    // Outside the latch: a return to the limits is reported even while the alarm actions are
    // waiting for the tick.
    sendReturnEmail(settings,
                    fuoriLimiteTemp_ != temperaturePrevious || fuoriLimiteUmi_ != humidityPrevious);
    openCountdown(settings);
}

void AlarmEvaluation::runArmedActions(const AlarmSettingsNow& settings) {
    const bool alarm = fuoriLimiteTemp_ || fuoriLimiteUmi_;
    // Each sender returns its note, or an empty text when nothing went out. The balloon comes
    // after them because it shows the collected notes.
    QString notes = sendAlarmEmail(alarm);
    notes += sendSms(alarm, settings);
    notes += sendPush(alarm);
    if (w_.MostraPopUp->isChecked())
        showAlarmBalloon(settings, notes);
    startProgram(settings);
    if (alarm)
        tellAlarm();
}

void AlarmEvaluation::tellAlarm() {
    // With no action switched on the latch stays open and this runs at every check; the flag keeps
    // the message to one until the next tick.
    if (std::exchange(alarmTold_, true))
        return;
    const AlarmText text = requests_.alarmText();
    Q_EMIT alarmMessage(AlarmMessageKind::Alarm, text.subject, text.text);
}

QString AlarmEvaluation::sendAlarmEmail(bool alarm) {
    if (!alarm || !w_.CheckAllarmeEmail->isChecked())
        return {};
    if (requests_.emailOnItsWay())
        return {};
    // A start that fails leaves the latch as it was, so the next check tries again unless another
    // action has closed it.
    if (!requests_.sendEmail())
        return {};
    azioniEseguite_ = true;
    return NoteBreak + strings_.strsEmailInviata;
}

QString AlarmEvaluation::sendSms(bool alarm, const AlarmSettingsNow& settings) {
    if (!alarm || !settings.chkSMS)
        return {};
    // The SMS is only asked for here. The note and the latch do not wait for its outcome.
    Q_EMIT smsWanted();
    azioniEseguite_ = true;
    return NoteBreak + strings_.strssSMSInviato;
}

QString AlarmEvaluation::sendPush(bool alarm) {
    if (!alarm || !requests_.pushWanted())
        return {};
    Q_EMIT pushRequested();
    azioniEseguite_ = true;
    return NoteBreak + strings_.strsPushInviata;
}

// Inside the limits this is the empty request, which takes down a balloon
// still showing.
void AlarmEvaluation::showAlarmBalloon(const AlarmSettingsNow& settings, const QString& notes) {
    const Lettura& reading = sensor_.lettura;
    // The values follow the field order of AlarmBalloonValues. All are QString, so a swapped pair
    // would still compile and show wrong numbers.
    const AlarmBalloon balloon = AlarmBalloonFor(
        fuoriLimiteTemp_, fuoriLimiteUmi_, balloonStrings(),
        {reading.TemperaturaTesto, reading.UmiditaTesto, reading.UnitaTemp, settings.LimiteTempMin,
         settings.LimiteTempMax, settings.LimiteRHMin, settings.LimiteRHMax});
    Q_EMIT balloonWanted(balloon.title,
                         balloon.message.isEmpty() ? balloon.message : balloon.message + notes);
}

// Deliberately blind to the alarm state: a start temperature below the upper
// limit starts the program without any alarm.
void AlarmEvaluation::startProgram(const AlarmSettingsNow& settings) {
    // Closing the latch below keeps a lasting warm reading from starting the program at every
    // check; it starts again after the next tick. An alarm that arises in between waits for that
    // tick too.
    if (!(sensor_.lettura.Temperatura > settings.SogliaAvvioProgramma) || !settings.ChkStartProgr)
        return;
    Q_EMIT programWanted();
    azioniEseguite_ = true;
}

// The message takes the e-mail's headline and the dialog's text after it.
void AlarmEvaluation::sendReturnEmail(const AlarmSettingsNow& settings, bool changed) {
    // Both must be back inside: when the temperature returns while the humidity is still out,
    // nothing is sent until the humidity follows.
    if (!changed || fuoriLimiteTemp_ || fuoriLimiteUmi_)
        return;
    const QString headline = strings_.strsValoriRange;
    Q_EMIT alarmMessage(AlarmMessageKind::Return, headline,
                        headline + QStringLiteral("\n\n") + requests_.alarmText().text);
    if (!settings.ChkEmailOK)
        return;
    const bool started = requests_.sendEmailHeaded(strings_.strsValoriRange);
    // Closed whether or not the e-mail started, so a new alarm right after the return waits for
    // the tick.
    azioniEseguite_ = true;
    // The note only tells of an e-mail that really went on its way.
    const QString note = started ? NoteBreak + strings_.strsEmailInviata : QString();
    if (w_.MostraPopUp->isChecked())
        Q_EMIT balloonWanted(QString(), strings_.strsValoriRange + note);
}

void AlarmEvaluation::openCountdown(const AlarmSettingsNow& settings) {
    // At or below the shutdown limit the failure mark is cleared. Above it, a set mark blocks the
    // countdown, so after a failed power-off the temperature must first come down before another
    // is asked for.
    if (!(sensor_.lettura.Temperatura > settings.SogliaSpegnimento)) {
        powerOffFailed_ = false;
        return;
    }
    if (!settings.ChkShutDown || powerOffFailed_ || requests_.countdownOpen())
        return;
    Q_EMIT countdownWanted();
}

// Only rearms: a limit alarm goes out with the next reading's check, while a pending silence is
// announced at once.
void AlarmEvaluation::TimerAttesaAllarmeTimer() {
    azioniEseguite_ = false;
    alarmTold_ = false;
    announceSilence();
}

void AlarmEvaluation::sensorSilent(const QDateTime& since) {
    silentSince_ = since;
    silenceAnnounced_ = false;
    announceSilence();
}

// No reading will come to carry this alarm: a silence that finds the
// actions disarmed waits for the tick that arms them. The e-mail goes out
// even while another is on its way, since it is not asked for again.
void AlarmEvaluation::announceSilence() {
    if (!silentSince_ || silenceAnnounced_ || azioniEseguite_)
        return;
    const AlarmSettingsNow settings = requests_.settingsInForce();
    // Leaves silenceAnnounced_ unset, so a silence met with the switch off is still announced at a
    // later tick if the switch is on by then.
    if (!settings.ChkSensoreSilenzioso)
        return;
    silenceAnnounced_ = true;
    const QString silence = strings_.strsSensoreSilenzioso + AlarmDateText(*silentSince_);
    Q_EMIT alarmMessage(AlarmMessageKind::Silent, silence, silence);
    QString notes;
    if (w_.CheckAllarmeEmail->isChecked() && requests_.sendEmailWith(silence, silence)) {
        azioniEseguite_ = true;
        notes = NoteBreak + strings_.strsEmailInviata;
    }
    // The senders do not test the latch themselves, so they run even when the e-mail above has
    // just closed it.
    notes += sendSms(true, settings);
    notes += sendPush(true);
    if (w_.MostraPopUp->isChecked())
        Q_EMIT balloonWanted(strings_.strsAllarme, silence + notes);
}

void AlarmEvaluation::sensorReportsAgain() {
    // A silence that was never announced ends without a message. The start time is cleared in
    // either case, or a later tick would announce a silence already over.
    const bool announced = std::exchange(silenceAnnounced_, false);
    silentSince_.reset();
    if (!announced)
        return;
    const QString again = strings_.strsSensoreDiNuovo;
    Q_EMIT alarmMessage(AlarmMessageKind::ReportingAgain, again, again);
    if (!requests_.settingsInForce().ChkEmailOK)
        return;
    const bool started = requests_.sendEmailWith(again, again);
    azioniEseguite_ = true;
    const QString note = started ? NoteBreak + strings_.strsEmailInviata : QString();
    if (w_.MostraPopUp->isChecked())
        Q_EMIT balloonWanted(QString(), again + note);
}

void AlarmEvaluation::TimerEmailFunzionamRegolareTimer() {
    WriteLog(QStringLiteral("Email funz regolare ") + sensor_.lettura.TemperaturaTesto);
    requests_.sendEmail();
    // For a fixed hour the period is measured afresh from the clock after each send, so a late
    // tick does not shift the following days. The other kind keeps its period.
    if (regularKind_ == int(RegularEmailKind::At))
        regularTimer().setPeriod(SecondsUntilTomorrow(oraEmailRegolare_, clock_.now().time()) *
                                 1000);
    WriteLog(QStringLiteral("Email funz regolare next=") +
             QString::number(regularTimer().period()));
}

void AlarmEvaluation::scheduleRegularEmail(int kind, const QString& hours) {
    const auto scheduleKind = kind == 1 ? RegularEmailKind::At : RegularEmailKind::Every;
    const std::optional<qint64> period =
        RegularEmailPeriod(scheduleKind, hours, clock_.now().time());
    // A text that gives no period is reported and changes nothing: the former kind, hour and
    // period stay in force.
    if (!period) {
        Q_EMIT conversionError(hours);
        return;
    }
    regularKind_ = int(scheduleKind);
    // The hour is dereferenced unchecked, which relies on RegularEmailPeriod having accepted the
    // same text above.
    if (scheduleKind == RegularEmailKind::At)
        oraEmailRegolare_ = *RegularEmailHour(hours);
    regularTimer().setPeriod(*period);
}

// Sets no period itself. The dialog emits the schedule before it switches the timer on, and that
// order must stay.
void AlarmEvaluation::runRegularEmailTimer(bool running) {
    if (running)
        regularTimer().start();
    else
        regularTimer().stop();
}

AlarmBalloonStrings AlarmEvaluation::balloonStrings() const {
    // Same order as the fields of AlarmBalloonStrings; all are QString, so the compiler would not
    // notice a swap.
    return {strings_.strsAllarme,         strings_.strsTemp,           strings_.strsUmi,
            strings_.strsTempUmi,         strings_.strsTempSuperata,   strings_.strsUmiSuperata,
            strings_.strsTempUmiSuperata, strings_.strsSuperataSoglia, strings_.strsSuperateSoglie};
}

LongTimer& AlarmEvaluation::regularTimer() const {
    return *w_.TimerEmailFunzionamRegolare;
}

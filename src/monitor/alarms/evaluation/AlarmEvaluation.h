#pragma once

#include "AlarmBalloon.h"
#include "AlarmMessage.h"
#include "ExceededLimits.h"

#include <QDateTime>
#include <QObject>

#include <optional>

class Clock;
class LongTimer;
struct AlarmStrings;
struct AlarmToggles;
struct SensorLinkState;

// What the evaluation reads from the alarm dialog at each reading.
struct AlarmSettingsNow {
    double SogliaTempMin = 0;
    double SogliaTempMax = 0;
    double SogliaRHMin = 0;
    double SogliaRHMax = 0;
    double SogliaSpegnimento = 0;
    double SogliaAvvioProgramma = 0;
    // The limit fields as the user wrote them, for the balloon.
    QString LimiteTempMin;
    QString LimiteTempMax;
    QString LimiteRHMin;
    QString LimiteRHMax;
    bool chkSMS = false;
    bool ChkStartProgr = false;
    bool ChkEmailOK = false;
    bool ChkShutDown = false;
    // A sensor that falls silent during an acquisition is an alarm.
    bool ChkSensoreSilenzioso = false;
};

// What the evaluation needs answered before it acts, given at its
// construction. What it then wants done it announces by its signals.
class AlarmRequests {
public:
    virtual ~AlarmRequests() = default;

    // The limits and switches in force.
    virtual AlarmSettingsNow settingsInForce() const = 0;
    // Starts an e-mail of the current reading; false when it could not be
    // prepared (and nothing was sent).
    virtual bool sendEmail() = 0;
    // The same with a subject and text of its own instead of the dialog's.
    virtual bool sendEmailWith(const QString& subject, const QString& text) = 0;
    // The e-mail of the current reading under a headline of its own: its
    // subject and first line, the dialog's text with the values following.
    virtual bool sendEmailHeaded(const QString& headline) = 0;
    virtual bool emailOnItsWay() const = 0;
    // The alarm e-mail's subject and text for the current reading, as the
    // dialog has them now, without sending anything.
    virtual AlarmText alarmText() const = 0;
    // Push notifications are switched on and the sensor associated.
    virtual bool pushWanted() const = 0;
    virtual bool countdownOpen() const = 0;
};

// Checks every accepted reading against the alarm limits and runs the
// actions the user switched on; re-arms them at the wait timer's ticks and
// sends the regular-functioning e-mail on its schedule.
class AlarmEvaluation : public QObject {
    Q_OBJECT

public:
    AlarmEvaluation(const AlarmToggles& widgets, const SensorLinkState& sensor,
                    const AlarmStrings& strings, const Clock& clock, AlarmRequests& requests,
                    QObject* parent = nullptr);

    void ControllaAllarmi();
    void TimerAttesaAllarmeTimer();
    void TimerEmailFunzionamRegolareTimer();

    // Recomputes the regular e-mail's period for the schedule kind (0 every
    // N hours, 1 daily at a time) and its hours text. A text that does not
    // fit the kind is reported and the timer stays as it was.
    void scheduleRegularEmail(int kind, const QString& hours);
    void runRegularEmailTimer(bool running);

    // The sensor has sent nothing since `since`. With its switch on this is
    // an alarm, told once per silence by the first pass of the actions that
    // finds them armed: at once, or after the wait timer's next tick.
    void sensorSilent(const QDateTime& since);
    // The silent sensor reports again: the end of a silence that was told.
    void sensorReportsAgain();
    // The system refused the power-off or did not answer: no countdown
    // opens again until the temperature crosses the shutdown limit anew.
    void powerOffFailed() { powerOffFailed_ = true; }

    bool FuoriLimiteTemp() const { return fuoriLimiteTemp_; }
    bool FuoriLimiteUmi() const { return fuoriLimiteUmi_; }
    bool AzioniEseguite() const { return azioniEseguite_; }

Q_SIGNALS:
    // A schedule text that is not a time or a whole number; the window shows it.
    void conversionError(const QString& text);
    // A balloon for the temperature icon, or a desktop notification.
    void balloonWanted(const QString& title, const QString& message);
    // Each reading, once checked against the limits.
    void limitsChecked(const LimitStates& states);
    // The alarm's SMS, push notification, program and power-off countdown.
    void smsWanted();
    void pushRequested();
    void programWanted();
    // Shown without waiting for it to close.
    void countdownWanted();
    // The moments of the alarm e-mail with its subject and text, told
    // whether or not an e-mail goes: the alarm once per arming of the
    // actions, the return within the limits, the silent sensor and its end.
    void alarmMessage(AlarmMessageKind kind, const QString& subject, const QString& text);

private:
    void runArmedActions(const AlarmSettingsNow& settings);
    QString sendAlarmEmail(bool alarm);
    QString sendSms(bool alarm, const AlarmSettingsNow& settings);
    QString sendPush(bool alarm);
    void showAlarmBalloon(const AlarmSettingsNow& settings, const QString& notes);
    void startProgram(const AlarmSettingsNow& settings);
    void tellAlarm();
    void sendReturnEmail(const AlarmSettingsNow& settings, bool changed);
    void openCountdown(const AlarmSettingsNow& settings);
    void announceSilence();
    AlarmBalloonStrings balloonStrings() const;
    LongTimer& regularTimer() const;

    const AlarmToggles& w_;
    const SensorLinkState& sensor_;
    const AlarmStrings& strings_;
    const Clock& clock_;
    AlarmRequests& requests_;

    bool fuoriLimiteTemp_ = false;
    bool fuoriLimiteUmi_ = false;
    bool azioniEseguite_ = false;
    bool powerOffFailed_ = false;
    // The alarm message went since the wait timer last armed the actions; it
    // rests on its own, so that no action waits for it.
    bool alarmTold_ = false;
    int regularKind_ = 0;
    QTime oraEmailRegolare_;
    // Since when the sensor is silent, until it reports again.
    std::optional<QDateTime> silentSince_;
    bool silenceAnnounced_ = false;
};

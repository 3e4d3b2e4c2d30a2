/*
 * Feeds scripted sensor readings to an AlarmEvaluation and checks which actions, balloons and
 * messages come out. Each test builds its own Rig, sets toggles and settings, calls Rig::read and
 * compares what was recorded. The evaluation asks the Rig for settings and e-mails through the
 * AlarmRequests overrides and reports the rest by signals, which the Rig records. No test waits
 * for real time: the clock is set and the timers' timeout is emitted by hand. Many checks turn on
 * whether the actions are armed: an alarm e-mail, an SMS or a program start disarms them, and a
 * tick of waitTimer arms them again.
 */
#include "FakeClock.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/AlarmStrings.h"
#include "monitor/alarms/AlarmToggles.h"
#include "monitor/alarms/evaluation/AlarmEvaluation.h"
#include "monitor/alarms/evaluation/LongTimer.h"
#include "monitor/sensor/SensorLinkState.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

struct Balloon {
    QString title;
    QString message;
};

// The evaluation with the main window's toggles and timers it reads, and
// every action recorded instead of run.
struct Rig final : AlarmRequests {
    QToolButton emailToggle;
    QToolButton popupToggle;
    LongTimer waitTimer;
    LongTimer regularTimer;
    AlarmToggles w;
    SensorLinkState sensor;
    AlarmStrings strings;
    FakeClock clock;
    AlarmSettingsNow settingsNow;
    // Declared after the toggles, timers, sensor, strings and clock it is built from, so it is
    // destroyed before them. Keep that order when adding members.
    std::unique_ptr<AlarmEvaluation> evaluation;

    // Holds e-mail requests and signalled actions in one list, in the order they happened, so a
    // test can check the sequence across both routes. Balloons and alarm messages are kept apart
    // and never appear here.
    QStringList actions;
    QList<Balloon> balloons;
    // The alarm messages, as "<kind>: <subject> | <text>".
    QStringList messages;
    // What the three sendEmail overrides answer. False plays an e-mail that could not be prepared;
    // the attempt is still recorded in actions.
    bool emailPrepared = true;
    bool emailBusy = false;
    bool pushOn = false;
    // Answers countdownOpen(). It turns true when countdownWanted arrives and stays so until a
    // test resets it, which plays the user closing the countdown.
    bool countdownShown = false;

    Rig() {
        // A QToolButton is not checkable by default and would ignore setChecked(true), leaving the
        // switches off in every test.
        for (QToolButton* toggle : {&emailToggle, &popupToggle})
            toggle->setCheckable(true);
        w.CheckAllarmeEmail = &emailToggle;
        w.MostraPopUp = &popupToggle;
        w.TimerAttesaAllarme = &waitTimer;
        w.TimerEmailFunzionamRegolare = &regularTimer;
        sensor.lettura.UnitaTemp = QStringLiteral("°C");
        // Filled by position: temperature limits 10 to 35, humidity limits 0 to 100, two further
        // thresholds of 50, then the four limits again as text. Numbers and texts are independent,
        // so a test that changes SogliaRHMax leaves its text at "100". With these defaults a
        // humidity from 0 to 100 raises no alarm.
        settingsNow = {10,
                       35,
                       0,
                       100,
                       50,
                       50,
                       QStringLiteral("10"),
                       QStringLiteral("35"),
                       QStringLiteral("0"),
                       QStringLiteral("100")};
        // The texts are in place before the evaluation is constructed, so it makes no difference
        // to the tests when it reads them.
        fillStrings();
        evaluation = std::make_unique<AlarmEvaluation>(w, sensor, strings, clock, *this);
        // Builds one slot per action name. The slot keeps the bare pointer, which is valid because
        // the names passed in are string literals. The "or" means that a later SMS or push does
        // not mark an open countdown as closed.
        const auto record = [this](const char* action, bool shown = false) {
            return [this, action, shown] {
                actions << QString::fromLatin1(action);
                countdownShown = countdownShown || shown;
            };
        };
        QObject::connect(evaluation.get(), &AlarmEvaluation::smsWanted, record("sms"));
        QObject::connect(evaluation.get(), &AlarmEvaluation::pushRequested, record("push"));
        QObject::connect(evaluation.get(), &AlarmEvaluation::programWanted, record("program"));
        QObject::connect(evaluation.get(), &AlarmEvaluation::countdownWanted,
                         record("countdown", true));
        QObject::connect(evaluation.get(), &AlarmEvaluation::balloonWanted,
                         [this](const QString& title, const QString& message) {
                             balloons.append({title, message});
                         });
        QObject::connect(
            evaluation.get(), &AlarmEvaluation::alarmMessage,
            [this](AlarmMessageKind kind, const QString& subject, const QString& text) {
                // The kind is written as its number, so an expected message has to be built with
                // the same int conversion, as the lambda in alarmMessagesWithoutAnyEmail does.
                messages << QString::number(int(kind)) + QStringLiteral(": ") + subject +
                                QStringLiteral(" | ") + text;
            });
    }

    void fillStrings() {
        strings.strsAllarme = QStringLiteral("Allarme");
        strings.strsTemp = QStringLiteral("Temperatura");
        strings.strsUmi = QStringLiteral("Umidità");
        strings.strsTempUmi = QStringLiteral("Temperatura/Umidità");
        strings.strsTempSuperata = QStringLiteral("La temperatura rilevata");
        strings.strsUmiSuperata = QStringLiteral("L'umidità rilevata");
        strings.strsTempUmiSuperata = QStringLiteral("Temperatura ed umidità rilevate");
        strings.strsSuperataSoglia = QStringLiteral(" ha superato la soglia impostata ");
        strings.strsSuperateSoglie = QStringLiteral(" hanno superato le soglie impostate ");
        strings.strsEmailInviata =
            QStringLiteral("E' stata inviata un'email di allarme all'indirizzo impostato.");
        strings.strssSMSInviato =
            QStringLiteral("E' stato inviato un SMS di allarme al numero impostato.");
        strings.strsPushInviata =
            QStringLiteral("E' stato inviata una notifica push al dispositivo associato.");
        strings.strsValoriRange = QStringLiteral("I valori sono rientrati nel range desiderato");
        strings.strsSensoreSilenzioso = QStringLiteral("Sensore silenzioso dal ");
        strings.strsSensoreDiNuovo = QStringLiteral("Il sensore trasmette di nuovo");
    }

    AlarmSettingsNow settingsInForce() const override { return settingsNow; }
    bool sendEmail() override {
        actions << QStringLiteral("email");
        return emailPrepared;
    }
    bool sendEmailWith(const QString& subject, const QString& text) override {
        // Subject and text are recorded too, unlike in sendEmail(), so a test can tell the silence
        // e-mails from the plain alarm e-mail.
        actions << QStringLiteral("email: ") + subject + QStringLiteral(" | ") + text;
        return emailPrepared;
    }
    bool sendEmailHeaded(const QString& headline) override {
        actions << QStringLiteral("email headed: ") + headline;
        return emailPrepared;
    }
    bool emailOnItsWay() const override { return emailBusy; }
    AlarmText alarmText() const override {
        // The text carries the current reading, so a recorded message shows which reading caused
        // it: "T=40.0" comes from read(40).
        return {QStringLiteral("Allarme"), QStringLiteral("T=") + sensor.lettura.TemperaturaTesto};
    }
    bool pushWanted() const override { return pushOn; }
    bool countdownOpen() const override { return countdownShown; }

    // One complete reading: number and text are set together, the text to one decimal (36.2 gives
    // "36.2", 40 gives "40.0"), and then the check runs at once. Humidity defaults to 50, well
    // inside the default limits, so most tests need to give a temperature only.
    void read(double temperature, double humidity = 50) {
        sensor.lettura.Temperatura = temperature;
        sensor.lettura.TemperaturaTesto = QString::number(temperature, 'f', 1);
        sensor.lettura.Umidita = humidity;
        sensor.lettura.UmiditaTesto = QString::number(humidity, 'f', 1);
        evaluation->ControllaAllarmi();
    }
    // Hands over the recorded actions and leaves the list empty, so the next call returns just
    // what happened in between.
    QStringList takeActions() { return std::exchange(actions, {}); }
    // Empty both when no balloon was shown and when the last one had no text. Where the difference
    // matters, tests check balloons itself.
    QString lastMessage() const { return balloons.isEmpty() ? QString() : balloons.last().message; }
};

// Separates the notes in a balloon: each note about an action taken is preceded by this pair.
const QString Note = QStringLiteral("\n\r");
// The time handed to sensorSilent(); Silent below contains it as day/month/two-digit year,
// 14/03/26 13:48:20.
const QDateTime LastReport(QDate(2026, 3, 14), QTime(13, 48, 20));
const QString Silent = QStringLiteral("Sensore silenzioso dal 14/03/26 13:48:20");
// For the silence the same sentence serves as subject and as text.
const QString SilentEmail = QStringLiteral("email: ") + Silent + QStringLiteral(" | ") + Silent;
const QString Again = QStringLiteral("Il sensore trasmette di nuovo");

} // namespace

class tst_AlarmEvaluation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void limitsAreStrict_data();
    void limitsAreStrict();
    void temperatureOnlySensorHasNoHumidityAlarm();
    void popUpAloneShowsEveryAlarmAndClearsInside();
    void emailDisarmsUntilTheWaitTimerTicks();
    void notesOfEveryActionJoinTheBalloon();
    void emailThatCannotBePreparedKeepsTheActionsArmed();
    void busyEmailIsNotStartedAgain();
    void returnWithinLimits();
    void changingAlarmKindSendsNoReturnEmail();
    void enteringAnAlarmWithBothEmailsSendsOne();
    void startProgramIgnoresTheAlarmState();
    void shutdownCountdownOpensOnce();
    void afterAFailedPowerOffOnlyANewCrossingOpensTheCountdown();
    void regularEmailSchedule();
    void regularEmailTextThatDoesNotFitIsReported();
    void silentSensorRunsTheActionsOnce();
    void silentSensorWithoutItsSwitchIsNoAlarm();
    void silenceThatFindsTheActionsDisarmedWaitsForTheTick();
    void silentEmailGoesOutWhileAnotherIsOnItsWay();
    void sensorReportingAgain_data();
    void sensorReportingAgain();
    void alarmMessagesWithoutAnyEmail();

private:
    // The log file lives in a temporary folder that is removed with the test object. The log gets
    // a pointer to logClock_, so both are members and last for the whole run, not just for
    // initTestCase().
    QTemporaryDir logFolder_;
    FakeClock logClock_;
};

void tst_AlarmEvaluation::initTestCase() {
    InitLog(
        {QStringLiteral("[1] "), logFolder_.filePath(QStringLiteral("Ventaro.log")), &logClock_});
}

// Values on a limit are inside and a tenth beyond is outside, for each of the four limits. The
// last row exceeds two at once, 36 above 35 and 85 above 80, and expects "1010".
void tst_AlarmEvaluation::limitsAreStrict_data() {
    QTest::addColumn<double>("temperature");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<bool>("temperatureOut");
    QTest::addColumn<bool>("humidityOut");
    // Beyond: temperature high, temperature low, humidity high, humidity low.
    QTest::addColumn<QString>("beyond");
    QTest::newRow("on the maximum") << 35.0 << 50.0 << false << false << "0000";
    QTest::newRow("on the minimum") << 10.0 << 50.0 << false << false << "0000";
    QTest::newRow("a tenth above") << 35.1 << 50.0 << true << false << "1000";
    QTest::newRow("a tenth below") << 9.9 << 50.0 << true << false << "0100";
    QTest::newRow("humidity on its maximum") << 20.0 << 80.0 << false << false << "0000";
    QTest::newRow("humidity above") << 20.0 << 80.1 << false << true << "0010";
    QTest::newRow("humidity below") << 20.0 << 19.9 << false << true << "0001";
    QTest::newRow("both") << 36.0 << 85.0 << true << true << "1010";
}

void tst_AlarmEvaluation::limitsAreStrict() {
    QFETCH(double, temperature);
    QFETCH(double, humidity);
    QFETCH(QString, beyond);
    Rig rig;
    // Narrowed from the Rig's 0 to 100, so that 19.9 and 80.1 fall outside.
    rig.settingsNow.SogliaRHMin = 20;
    rig.settingsNow.SogliaRHMax = 80;
    QSignalSpy checked(rig.evaluation.get(), &AlarmEvaluation::limitsChecked);
    rig.read(temperature, humidity);
    QTEST(rig.evaluation->FuoriLimiteTemp(), "temperatureOut");
    QTEST(rig.evaluation->FuoriLimiteUmi(), "humidityOut");
    // One reading gives exactly one limitsChecked, with the state of all four limits in a single
    // value.
    QCOMPARE(checked.size(), 1);
    const auto states = checked.at(0).at(0).value<LimitStates>();
    const QString shown =
        QString::number(states.temperatureHigh) + QString::number(states.temperatureLow) +
        QString::number(states.humidityHigh) + QString::number(states.humidityLow);
    QCOMPARE(shown, beyond);
}

void tst_AlarmEvaluation::temperatureOnlySensorHasNoHumidityAlarm() {
    Rig rig;
    rig.sensor.ModelloRH = false;
    // With both limits at 0 a humidity of 50 would be too high. ModelloRH being false is what
    // keeps the alarm away.
    rig.settingsNow.SogliaRHMin = 0;
    rig.settingsNow.SogliaRHMax = 0;
    rig.popupToggle.setChecked(true);
    rig.read(20, 50);
    QVERIFY(!rig.evaluation->FuoriLimiteUmi());
    QCOMPARE(rig.lastMessage(), QString());
}

void tst_AlarmEvaluation::popUpAloneShowsEveryAlarmAndClearsInside() {
    Rig rig;
    rig.popupToggle.setChecked(true);
    // Both readings are above 35 and each shows its own balloon: showing a balloon does not disarm
    // the actions, so nothing holds the second one back.
    rig.read(36.2);
    rig.read(36.4);
    QVERIFY(!rig.evaluation->AzioniEseguite());
    QCOMPARE(rig.balloons[0].title, QStringLiteral("Allarme Temperatura"));
    QCOMPARE(rig.balloons[1].message, QStringLiteral("La temperatura rilevata (36.4 °C) ha "
                                                     "superato la soglia impostata (10-35 °C)"));
    QVERIFY(!rig.evaluation->AzioniEseguite());
    // Back inside, one more balloon arrives with neither title nor text. That empty balloon is the
    // sign to clear the alarm shown before.
    rig.read(30);
    QCOMPARE(rig.balloons.size(), 3);
    QCOMPARE(rig.balloons[2].title, QString());
    QCOMPARE(rig.balloons[2].message, QString());
}

void tst_AlarmEvaluation::emailDisarmsUntilTheWaitTimerTicks() {
    Rig rig;
    rig.emailToggle.setChecked(true);
    rig.popupToggle.setChecked(true);
    rig.read(36.2);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("email")});
    // The note about the sent e-mail is added to the same balloon as the alarm, so the e-mail has
    // to be requested before the balloon is shown.
    QVERIFY(rig.lastMessage().endsWith(Note + rig.strings.strsEmailInviata));
    QVERIFY(rig.evaluation->AzioniEseguite());
    rig.balloons.clear();
    // While the actions are disarmed even the balloon stays away, although the temperature keeps
    // rising.
    rig.read(36.5);
    rig.read(37);
    QVERIFY(rig.takeActions().isEmpty());
    QVERIFY(rig.balloons.isEmpty());
    // Emitted by hand in place of the real waiting time. The tick alone sends nothing here; the
    // next reading outside the limits does.
    Q_EMIT rig.waitTimer.timeout();
    rig.read(37);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("email")});
}

void tst_AlarmEvaluation::notesOfEveryActionJoinTheBalloon() {
    Rig rig;
    rig.emailToggle.setChecked(true);
    rig.popupToggle.setChecked(true);
    rig.settingsNow.chkSMS = true;
    rig.pushOn = true;
    rig.read(36.2);
    // The order is fixed: e-mail, SMS, push. The notes in the balloon follow the same order.
    QCOMPARE(rig.takeActions(),
             (QStringList{QStringLiteral("email"), QStringLiteral("sms"), QStringLiteral("push")}));
    QCOMPARE(rig.lastMessage(),
             QStringLiteral("La temperatura rilevata (36.2 °C) ha superato la soglia impostata "
                            "(10-35 °C)") +
                 Note + rig.strings.strsEmailInviata + Note + rig.strings.strssSMSInviato + Note +
                 rig.strings.strsPushInviata);
}

void tst_AlarmEvaluation::emailThatCannotBePreparedKeepsTheActionsArmed() {
    Rig rig;
    rig.emailToggle.setChecked(true);
    rig.popupToggle.setChecked(true);
    // The request is made and recorded but answers false, so it neither disarms the actions nor
    // adds its note.
    rig.emailPrepared = false;
    rig.read(36.2);
    QVERIFY(!rig.evaluation->AzioniEseguite());
    QVERIFY(!rig.lastMessage().contains(rig.strings.strsEmailInviata));
    rig.settingsNow.chkSMS = true;
    rig.read(36.2);
    // The list was not emptied after the first reading, so it holds both attempts: "email" from
    // the first, then "email" and "sms" from the second. The SMS is enough to disarm the actions,
    // even though the e-mail failed again.
    QCOMPARE(rig.takeActions(), (QStringList{QStringLiteral("email"), QStringLiteral("email"),
                                             QStringLiteral("sms")}));
    QVERIFY(rig.evaluation->AzioniEseguite());
}

void tst_AlarmEvaluation::busyEmailIsNotStartedAgain() {
    Rig rig;
    rig.emailToggle.setChecked(true);
    // With an e-mail still on its way sendEmail() is not even called. The actions stay armed, so a
    // later reading can still send the alarm.
    rig.emailBusy = true;
    rig.read(36.2);
    QVERIFY(rig.takeActions().isEmpty());
    QVERIFY(!rig.evaluation->AzioniEseguite());
}

void tst_AlarmEvaluation::returnWithinLimits() {
    Rig rig;
    rig.popupToggle.setChecked(true);
    rig.settingsNow.ChkEmailOK = true;
    // The alarm e-mail is switched off here, so entering the alarm sends nothing and leaves the
    // actions armed. ChkEmailOK concerns the return alone.
    rig.read(36.2);
    QVERIFY(rig.takeActions().isEmpty());
    rig.read(30);
    QCOMPARE(rig.takeActions(),
             QStringList{QStringLiteral("email headed: ") + rig.strings.strsValoriRange});
    // The return e-mail disarms the actions just as an alarm e-mail does.
    QVERIFY(rig.evaluation->AzioniEseguite());
    QCOMPARE(rig.balloons.last().title, QString());
    QCOMPARE(rig.lastMessage(), rig.strings.strsValoriRange + Note + rig.strings.strsEmailInviata);
    // Still inside: nothing changed, nothing sent.
    rig.read(29);
    QVERIFY(rig.takeActions().isEmpty());
}

void tst_AlarmEvaluation::changingAlarmKindSendsNoReturnEmail() {
    Rig rig;
    rig.settingsNow.ChkEmailOK = true;
    rig.settingsNow.SogliaRHMax = 80;
    // 36 is above 35, a temperature alarm. The next reading has the temperature back at 30 but
    // humidity 85 above 80, so one alarm replaces the other and the values were never all inside.
    rig.read(36, 50);
    rig.read(30, 85);
    QVERIFY(rig.takeActions().isEmpty());
}

void tst_AlarmEvaluation::enteringAnAlarmWithBothEmailsSendsOne() {
    Rig rig;
    rig.emailToggle.setChecked(true);
    rig.settingsNow.ChkEmailOK = true;
    // Going from no alarm into one is also a change of state, but it must not count as a return:
    // the alarm e-mail goes out alone, without a headed one.
    rig.read(36.2);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("email")});
}

void tst_AlarmEvaluation::startProgramIgnoresTheAlarmState() {
    Rig rig;
    rig.popupToggle.setChecked(true);
    rig.emailToggle.setChecked(true);
    rig.settingsNow.ChkStartProgr = true;
    // Lies inside the alarm limits of 10 to 35, so 31 starts the program while there is no alarm
    // and hence no balloon text.
    rig.settingsNow.SogliaAvvioProgramma = 30;
    // Only a temperature above the start value starts it.
    rig.read(30);
    QVERIFY(rig.takeActions().isEmpty());
    rig.read(31);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("program")});
    QCOMPARE(rig.lastMessage(), QString());
    // 36 is an alarm and also above the start value, yet nothing happens, not even the e-mail: the
    // program start has disarmed the actions they share.
    rig.read(36);
    QVERIFY(rig.takeActions().isEmpty());
    Q_EMIT rig.waitTimer.timeout();
    rig.read(31);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("program")});
}

void tst_AlarmEvaluation::shutdownCountdownOpensOnce() {
    Rig rig;
    rig.settingsNow.ChkShutDown = true;
    rig.settingsNow.SogliaSpegnimento = 50;
    // The threshold itself does not count: 50.0 opens nothing, 50.1 does.
    rig.read(50.0);
    QVERIFY(rig.takeActions().isEmpty());
    rig.read(50.1);
    // Still above, but the Rig now answers countdownOpen() with true, so no second countdown is
    // asked for.
    rig.read(51);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("countdown")});
    // Cancelled: the next reading above opens it anew.
    rig.countdownShown = false;
    // No tick of the wait timer is needed first: the countdown depends on whether one is open, not
    // on the actions being armed.
    rig.read(51);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("countdown")});
}

void tst_AlarmEvaluation::afterAFailedPowerOffOnlyANewCrossingOpensTheCountdown() {
    Rig rig;
    rig.settingsNow.ChkShutDown = true;
    rig.settingsNow.SogliaSpegnimento = 50;
    rig.read(51);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("countdown")});
    // From here a closed countdown is no longer enough to open a new one. Otherwise each hot
    // reading would bring it back after the user left it.
    rig.evaluation->powerOffFailed();
    // The user leaves the failed countdown; the room is still too hot.
    rig.countdownShown = false;
    rig.read(52);
    rig.read(51);
    QVERIFY(rig.takeActions().isEmpty());
    // Falling below 50 opens nothing itself but ends the block, so 50.5 counts as a new crossing.
    rig.read(49);
    QVERIFY(rig.takeActions().isEmpty());
    rig.read(50.5);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("countdown")});
}

void tst_AlarmEvaluation::regularEmailSchedule() {
    Rig rig;
    // Half a minute before the hour set below, so the first period is 30 s, or 30000 ms.
    rig.clock.set(QDateTime(QDate(2026, 12, 15), QTime(7, 59, 30)));
    rig.evaluation->scheduleRegularEmail(1, QStringLiteral("8:00"));
    rig.evaluation->runRegularEmailTimer(true);
    QCOMPARE(rig.regularTimer.period(), qint64(30000));
    QVERIFY(rig.regularTimer.isActive());
    // The clock has to move before the tick, because the handler works out the next period from
    // it. At 8:00 sharp the next 8:00 is a full day away, 86400000 ms.
    rig.clock.set(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    Q_EMIT rig.regularTimer.timeout();
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("email")});
    QCOMPARE(rig.regularTimer.period(), qint64(86400000));
    // Kind 0 takes the text as a number of hours between e-mails, kind 1 as a time of day.
    rig.evaluation->scheduleRegularEmail(0, QStringLiteral("24"));
    QCOMPARE(rig.regularTimer.period(), qint64(86400000));
    rig.evaluation->runRegularEmailTimer(false);
    QVERIFY(!rig.regularTimer.isActive());
}

void tst_AlarmEvaluation::regularEmailTextThatDoesNotFitIsReported() {
    Rig rig;
    rig.evaluation->scheduleRegularEmail(0, QStringLiteral("6"));
    // Attached after the valid call, so it counts errors of the second call alone.
    QSignalSpy errors(rig.evaluation.get(), &AlarmEvaluation::conversionError);
    rig.evaluation->scheduleRegularEmail(1, QStringLiteral("6"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("6"));
    // "6" is a number of hours but not a time of day. The rejected text is passed on in the
    // signal, and the timer keeps its previous six hours.
    QCOMPARE(rig.regularTimer.period(), qint64(6 * 3600000));
}

void tst_AlarmEvaluation::silentSensorRunsTheActionsOnce() {
    Rig rig;
    rig.settingsNow.ChkSensoreSilenzioso = true;
    rig.emailToggle.setChecked(true);
    rig.popupToggle.setChecked(true);
    rig.settingsNow.chkSMS = true;
    rig.pushOn = true;
    // Runs the actions at once, without waiting for a reading. The balloon title is the bare
    // "Allarme", since neither temperature nor humidity is at fault.
    rig.evaluation->sensorSilent(LastReport);
    QCOMPARE(rig.takeActions(),
             (QStringList{SilentEmail, QStringLiteral("sms"), QStringLiteral("push")}));
    QCOMPARE(rig.balloons.last().title, QStringLiteral("Allarme"));
    QCOMPARE(rig.lastMessage(), Silent + Note + rig.strings.strsEmailInviata + Note +
                                    rig.strings.strssSMSInviato + Note +
                                    rig.strings.strsPushInviata);
    QVERIFY(rig.evaluation->AzioniEseguite());
    // However long the silence lasts, the ticks that arm the actions again
    // bring no second pass.
    const qsizetype shown = rig.balloons.size();
    Q_EMIT rig.waitTimer.timeout();
    Q_EMIT rig.waitTimer.timeout();
    QVERIFY(rig.takeActions().isEmpty());
    QCOMPARE(rig.balloons.size(), shown);
}

void tst_AlarmEvaluation::silentSensorWithoutItsSwitchIsNoAlarm() {
    Rig rig;
    rig.emailToggle.setChecked(true);
    rig.popupToggle.setChecked(true);
    rig.settingsNow.ChkEmailOK = true;
    // ChkSensoreSilenzioso is not set, so neither the silence, nor the tick, nor the return leads
    // to anything, although e-mail, balloon and return e-mail are all switched on.
    rig.evaluation->sensorSilent(LastReport);
    Q_EMIT rig.waitTimer.timeout();
    rig.evaluation->sensorReportsAgain();
    QVERIFY(rig.takeActions().isEmpty());
    QVERIFY(rig.balloons.isEmpty());
    QVERIFY(!rig.evaluation->AzioniEseguite());
}

void tst_AlarmEvaluation::silenceThatFindsTheActionsDisarmedWaitsForTheTick() {
    Rig rig;
    rig.settingsNow.ChkSensoreSilenzioso = true;
    rig.emailToggle.setChecked(true);
    rig.read(36.2);
    QCOMPARE(rig.takeActions(), QStringList{QStringLiteral("email")});
    // The alarm e-mail has just disarmed the actions, so the silence is kept back instead of being
    // dropped.
    rig.evaluation->sensorSilent(LastReport);
    QVERIFY(rig.takeActions().isEmpty());
    // The tick itself sends the e-mail, as a silent sensor brings no reading that could do it. The
    // second tick finds the silence already told.
    Q_EMIT rig.waitTimer.timeout();
    QCOMPARE(rig.takeActions(), QStringList{SilentEmail});
    Q_EMIT rig.waitTimer.timeout();
    QVERIFY(rig.takeActions().isEmpty());
}

// Told once only, the silence may not be lost to a send that is running.
void tst_AlarmEvaluation::silentEmailGoesOutWhileAnotherIsOnItsWay() {
    Rig rig;
    rig.settingsNow.ChkSensoreSilenzioso = true;
    rig.emailToggle.setChecked(true);
    // For a reading outside the limits this would hold the e-mail back, as in
    // busyEmailIsNotStartedAgain; the silence is sent regardless.
    rig.emailBusy = true;
    rig.evaluation->sensorSilent(LastReport);
    QCOMPARE(rig.takeActions(), QStringList{SilentEmail});
}

void tst_AlarmEvaluation::sensorReportingAgain_data() {
    QTest::addColumn<bool>("silenceTold");
    QTest::addColumn<bool>("returnEmail");
    QTest::addColumn<QStringList>("actions");
    const QString againEmail = QStringLiteral("email: ") + Again + QStringLiteral(" | ") + Again;
    // The return is announced if the silence was told and the return e-mail is on. The other two
    // rows each take away one of these conditions.
    QTest::newRow("after the silent alarm") << true << true << QStringList{againEmail};
    QTest::newRow("return e-mail off") << true << false << QStringList();
    QTest::newRow("silence never told") << false << true << QStringList();
}

void tst_AlarmEvaluation::sensorReportingAgain() {
    QFETCH(bool, silenceTold);
    QFETCH(bool, returnEmail);
    QFETCH(QStringList, actions);
    Rig rig;
    rig.settingsNow.ChkSensoreSilenzioso = true;
    rig.settingsNow.ChkEmailOK = returnEmail;
    rig.popupToggle.setChecked(true);
    // An alarm e-mail just sent leaves the silence waiting for the tick.
    if (!silenceTold) {
        rig.emailToggle.setChecked(true);
        rig.read(36.2);
    }
    rig.evaluation->sensorSilent(LastReport);
    // Discards what the silence or the alarm before it produced, so that the checks below see the
    // return alone.
    rig.takeActions();
    rig.balloons.clear();
    rig.evaluation->sensorReportsAgain();
    QCOMPARE(rig.takeActions(), actions);
    if (actions.isEmpty()) {
        // Without the return e-mail there is no balloon either, although the pop-up is switched
        // on.
        QVERIFY(rig.balloons.isEmpty());
        return;
    }
    QCOMPARE(rig.balloons.last().title, QString());
    QCOMPARE(rig.lastMessage(), Again + Note + rig.strings.strsEmailInviata);
    QVERIFY(rig.evaluation->AzioniEseguite());
    // The return is told once; a second call finds no silence left to end.
    rig.evaluation->sensorReportsAgain();
    QVERIFY(rig.takeActions().isEmpty());
}

// The messages come at the e-mails' moments with the e-mails' texts, while
// no e-mail is switched on: the alarm once per arming of the actions, which
// a message alone never disarms.
void tst_AlarmEvaluation::alarmMessagesWithoutAnyEmail() {
    Rig rig;
    rig.settingsNow.ChkSensoreSilenzioso = true;
    rig.popupToggle.setChecked(true);
    const auto told = [](AlarmMessageKind kind, const QString& subject, const QString& text) {
        return QString::number(int(kind)) + QStringLiteral(": ") + subject + QStringLiteral(" | ") +
               text;
    };
    const QString back = rig.strings.strsValoriRange;
    rig.read(25);
    rig.read(40);
    rig.read(41);
    // 41 adds nothing: the alarm was already told for this arming, though AzioniEseguite() stays
    // false.
    QCOMPARE(rig.messages, QStringList{told(AlarmMessageKind::Alarm, "Allarme", "T=40.0")});
    QVERIFY(!rig.evaluation->AzioniEseguite());
    rig.read(25);
    // A new alarm after a return, but no tick came between, so it gives no message. After the
    // tick, 43 does.
    rig.read(42);
    Q_EMIT rig.waitTimer.timeout();
    rig.read(43);
    rig.evaluation->sensorSilent(LastReport);
    rig.evaluation->sensorReportsAgain();
    // The return message joins the headline and the alarm text with an empty line. For the silence
    // and its end, subject and text are the same sentence.
    QCOMPARE(rig.messages, (QStringList{told(AlarmMessageKind::Alarm, "Allarme", "T=40.0"),
                                        told(AlarmMessageKind::Return, back, back + "\n\nT=25.0"),
                                        told(AlarmMessageKind::Alarm, "Allarme", "T=43.0"),
                                        told(AlarmMessageKind::Silent, Silent, Silent),
                                        told(AlarmMessageKind::ReportingAgain, Again, Again)}));
    QCOMPARE(rig.takeActions(), QStringList());
}

// QTEST_MAIN supplies the application object that the Rig's QToolButtons need before they can be
// created.
QTEST_MAIN(tst_AlarmEvaluation)
#include "tst_AlarmEvaluation.moc"

/*
 * Checks the rules behind the alarms one by one: balloon texts, the time to the next regular
 * e-mail, the timer for long periods and the record of since when each limit has been exceeded.
 * Most tests are tables of inputs and expected results, with every time passed in as a value. The
 * LongTimer test with short legs is the exception: it runs the event loop and measures real time.
 */
#include "monitor/alarms/AlarmStrings.h"
#include "monitor/alarms/evaluation/AlarmBalloon.h"
#include "monitor/alarms/evaluation/ExceededLimits.h"
#include "monitor/alarms/evaluation/LongTimer.h"
#include "monitor/alarms/evaluation/RegularEmailSchedule.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Filled by position, so the order must follow the struct's fields. The last two texts bring their
// own spaces at both ends, because the message is joined from the pieces as they are.
const AlarmBalloonStrings Italian{QStringLiteral("Allarme"),
                                  QStringLiteral("Temperatura"),
                                  QStringLiteral("Umidità"),
                                  QStringLiteral("Temperatura/Umidità"),
                                  QStringLiteral("La temperatura rilevata"),
                                  QStringLiteral("L'umidità rilevata"),
                                  QStringLiteral("Temperatura ed umidità rilevate"),
                                  QStringLiteral(" ha superato la soglia impostata "),
                                  QStringLiteral(" hanno superato le soglie impostate ")};

const AlarmBalloonValues Reading{
    QStringLiteral("36.2"), QStringLiteral("85.0"), QStringLiteral("°C"), QStringLiteral("10"),
    QStringLiteral("35"),   QStringLiteral("0"),    QStringLiteral("80")};

// One reading's limits as letters: T/t temperature above/below, U/u the
// humidity's.
LimitStates StatesOf(const QString& letters) {
    // The search is case-sensitive, which keeps above and below apart: "TU" means both too high,
    // "u" humidity too low, and an empty string everything inside.
    return {letters.contains(u'T'), letters.contains(u't'), letters.contains(u'U'),
            letters.contains(u'u')};
}

AlarmStrings LimitTexts() {
    AlarmStrings strings;
    // Short patterns keep the expected texts readable. %1 takes the time since when the limit has
    // been exceeded, as in "T>01/02/26 10:01:00".
    strings.strsTempSopraLimite = QStringLiteral("T>%1");
    strings.strsTempSottoLimite = QStringLiteral("T<%1");
    strings.strsUmiSopraLimite = QStringLiteral("U>%1");
    strings.strsUmiSottoLimite = QStringLiteral("U<%1");
    return strings;
}

} // namespace

class tst_AlarmEvaluationRules : public QObject {
    Q_OBJECT

private slots:
    void balloonTexts_data();
    void balloonTexts();
    void regularEmailPeriod_data();
    void regularEmailPeriod();
    void regularEmailNextDay();
    void longPeriodsAreJoinedLegs();
    void periodChanges();
    void exceededLimitsSinceTheirFirstReading_data();
    void exceededLimitsSinceTheirFirstReading();
};

void tst_AlarmEvaluationRules::balloonTexts_data() {
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<bool>("humidity");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("temperature") << true << false << QStringLiteral("Allarme Temperatura")
                                 << QStringLiteral("La temperatura rilevata (36.2 °C) ha superato "
                                                   "la soglia impostata (10-35 °C)");
    QTest::newRow("humidity") << false << true << QStringLiteral("Allarme Umidità")
                              << QStringLiteral("L'umidità rilevata (85.0%) ha superato la soglia "
                                                "impostata (0-80%)");
    // The form for both differs in more than its words: no space before the unit, and the two
    // ranges joined by "e".
    QTest::newRow("both") << true << true << QStringLiteral("Allarme Temperatura/Umidità")
                          << QStringLiteral("Temperatura ed umidità rilevate (36.2°C 85.0%) hanno "
                                            "superato le soglie impostate (10-35°C e 0-80%)");
    QTest::newRow("neither") << false << false << QString() << QString();
}

void tst_AlarmEvaluationRules::balloonTexts() {
    QFETCH(bool, temperature);
    QFETCH(bool, humidity);
    const AlarmBalloon balloon = AlarmBalloonFor(temperature, humidity, Italian, Reading);
    QTEST(balloon.title, "title");
    QTEST(balloon.message, "message");
}

void tst_AlarmEvaluationRules::regularEmailPeriod_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<qint64>("period");
    // Stands for an empty result in the table; the test turns std::nullopt into -1 with value_or,
    // so it cannot be confused with a real period.
    const qint64 none = -1;
    const QTime morning(7, 59, 30);
    QTest::newRow("every 24 hours") << 0 << QStringLiteral("24") << morning << qint64(86400000);
    QTest::newRow("every hour") << 0 << QStringLiteral("1") << morning << qint64(3600000);
    // 9999 hours are 35996400000 ms, far beyond a 32-bit int, so the product has to be formed in
    // 64 bits.
    QTest::newRow("a large typed count does not wrap")
        << 0 << QStringLiteral("9999") << morning << qint64(9999) * 3600000;
    QTest::newRow("every: not a number") << 0 << QStringLiteral("8:00") << morning << none;
    QTest::newRow("at 8:00, half a minute before")
        << 1 << QStringLiteral("8:00") << morning << qint64(30000);
    // The hour itself counts as past: the result is a whole day, not 0, which would send a second
    // e-mail at once.
    QTest::newRow("at 8:00, on the hour is tomorrow")
        << 1 << QStringLiteral("8:00") << QTime(8, 0) << qint64(86400000);
    QTest::newRow("at 8:00, in the evening")
        << 1 << QStringLiteral("8:00") << QTime(20, 0) << qint64(12 * 3600000);
    // 7:59:29.600 is 30.4 s before 8:00, which is cut to 30 s.
    QTest::newRow("fractions of a second are cut off")
        << 1 << QStringLiteral("8:00") << QTime(7, 59, 29, 600) << qint64(30000);
    // Only 0.4 s remain, which would be cut to 0. The period is raised to one second, so today's
    // e-mail is not put off until tomorrow.
    QTest::newRow("less than a second ahead still comes")
        << 1 << QStringLiteral("8:00") << QTime(7, 59, 59, 600) << qint64(1000);
    // The two kinds do not accept each other's notation: "24" is good as a count of hours, "8:00"
    // as a time.
    QTest::newRow("at: a bare number is not a time")
        << 1 << QStringLiteral("24") << morning << none;
    QTest::newRow("at: no such hour") << 1 << QStringLiteral("25:00") << morning << none;
}

void tst_AlarmEvaluationRules::regularEmailPeriod() {
    QFETCH(int, kind);
    QFETCH(QString, hours);
    QFETCH(QTime, now);
    QFETCH(qint64, period);
    const std::optional<qint64> computed =
        RegularEmailPeriod(static_cast<RegularEmailKind>(kind), hours, now);
    QCOMPARE(computed.value_or(-1), period);
}

void tst_AlarmEvaluationRules::regularEmailNextDay() {
    // 200 ms past the hour leaves 86399.8 s, cut to 86399. A tick that comes slightly late
    // therefore still aims at the same time on the next day.
    QCOMPARE(SecondsUntilTomorrow(QTime(8, 0), QTime(8, 0, 0, 200)), 86399);
    QCOMPARE(SecondsUntilTomorrow(QTime(8, 0), QTime(8, 0)), 86400);
}

void tst_AlarmEvaluationRules::longPeriodsAreJoinedLegs() {
    // The second argument limits one leg to 10 ms, so a period of 35 ms already needs several legs
    // and the test stays short.
    LongTimer timer(nullptr, 10);
    QElapsedTimer elapsed;
    // The moment of each tick, as it happens: a loaded machine may let
    // several pass before the test looks.
    QList<qint64> ticks;
    connect(&timer, &LongTimer::timeout, this, [&] { ticks.append(elapsed.elapsed()); });
    timer.setPeriod(35);
    // Started before the timer, so the measured times can come out too long but not too short.
    // That is why only lower bounds are checked.
    elapsed.start();
    timer.start();
    // Runs the event loop until two ticks have come. The second, at 70 ms or later, shows that the
    // timer goes on by itself with the full period.
    QTRY_VERIFY(ticks.size() >= 2);
    // Four legs (10 + 10 + 10 + 5) before the first tick, not one.
    QVERIFY2(ticks.at(0) >= 35, qPrintable(QString::number(ticks.at(0))));
    QVERIFY2(ticks.at(1) >= 70, qPrintable(QString::number(ticks.at(1))));
}

void tst_AlarmEvaluationRules::periodChanges() {
    LongTimer timer;
    // A year is 31536000000 ms, too much for a 32-bit int. The first factor is qint64 so that the
    // multiplication does not overflow either.
    timer.setPeriod(qint64(365) * 24 * 3600 * 1000);
    QCOMPARE(timer.period(), qint64(31536000000));
    timer.start();
    QVERIFY(timer.isActive());
    // A negative period is taken as 0, and changing the period does not stop a running timer.
    timer.setPeriod(-5);
    QCOMPARE(timer.period(), qint64(0));
    QVERIFY(timer.isActive());
    timer.stop();
    QVERIFY(!timer.isActive());
}

// No widgets are used here, so an application object without a GUI is enough; the timer test still
// needs its event loop.
QTEST_GUILESS_MAIN(tst_AlarmEvaluationRules)
// Readings one minute apart from 10:00; "!" marks a reading after which the
// shown state changes.
void tst_AlarmEvaluationRules::exceededLimitsSinceTheirFirstReading_data() {
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<bool>("humidity");
    QTest::newRow("inside") << QStringList{"", ""} << ".."
                            << "" << false << false;
    // The start stays at 10:01, the first reading outside; the two after it change nothing.
    QTest::newRow("a lasting alarm keeps its start") << QStringList{"", "T", "T", "T"} << ".!.."
                                                     << "T>01/02/26 10:01:00" << true << false;
    // Above and below are separate limits: the low one begins at 10:01 and does not inherit 10:00
    // from the high one.
    QTest::newRow("high then low starts again") << QStringList{"T", "t"} << "!!"
                                                << "T<01/02/26 10:01:00" << true << false;
    // Each limit keeps its own start, so humidity joining at 10:01 leaves the temperature's 10:00
    // as it was.
    QTest::newRow("a second limit joins")
        << QStringList{"T", "TU", "TU"} << "!!."
        << "T>01/02/26 10:00:00; U>01/02/26 10:01:00" << true << true;
    QTest::newRow("humidity alone") << QStringList{"u"} << "!"
                                    << "U<01/02/26 10:00:00" << false << true;
    QTest::newRow("back inside") << QStringList{"T", "TU", ""} << "!!!"
                                 << "" << false << false;
}

void tst_AlarmEvaluationRules::exceededLimitsSinceTheirFirstReading() {
    QFETCH(QStringList, readings);
    QFETCH(QString, changes);
    ExceededLimits limits;
    QDateTime at(QDate(2026, 2, 1), QTime(10, 0));
    QString changed;
    for (const QString& reading : readings) {
        // update() tells whether the shown state changed, and the marks line up with the readings,
        // one character for each.
        changed += limits.update(StatesOf(reading), at) ? u'!' : u'.';
        at = at.addSecs(60);
    }
    QCOMPARE(changed, changes);
    QTEST(limits.text(LimitTexts()), "text");
    QTEST(limits.temperature(), "temperature");
    QTEST(limits.humidity(), "humidity");
    // The readings stop: nothing is exceeded any more.
    const bool exceeded = limits.temperature() || limits.humidity();
    // clear() also reports whether it changed anything, so the state has to be noted beforehand.
    QCOMPARE(limits.clear(), exceeded);
    QVERIFY(limits.text(LimitTexts()).isEmpty());
}

#include "tst_AlarmEvaluationRules.moc"

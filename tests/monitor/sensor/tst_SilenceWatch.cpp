#include "monitor/sensor/SilenceWatch.h"

#include <QTest>

namespace {

using Change = SilenceWatch::Change;

const QDateTime Start(QDate(2026, 3, 14), QTime(13, 48, 20));

QDateTime at(qint64 seconds) {
    return Start.addMSecs(seconds * 1000);
}

} // namespace

class tst_SilenceWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The interval the sensor reported, or none when no report came, the
    // window's interval, how long after the start the watch is asked, and
    // whether the sensor is silent by then.
    void threeIntervalsAndAtLeastAMinute_data() {
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("window");
        QTest::addColumn<qint64>("askedAt");
        QTest::addColumn<bool>("silent");

        const int none = -1;
        QTest::newRow("short interval: a minute is on time") << 2 << 2 << 61LL << false;
        QTest::newRow("short interval: past a minute") << 2 << 2 << 62LL << true;
        QTest::newRow("no report yet: counted from the start") << none << 2 << 60LL << false;
        QTest::newRow("no report yet: past a minute") << none << 2 << 61LL << true;
        QTest::newRow("30 s: three intervals are on time") << 30 << 30 << 91LL << false;
        QTest::newRow("30 s: past three intervals") << 30 << 30 << 92LL << true;
        QTest::newRow("250 s: still waiting") << 250 << 250 << 751LL << false;
        QTest::newRow("250 s: past three intervals") << 250 << 250 << 752LL << true;
        QTest::newRow("sensor slower than the window") << 30 << 2 << 91LL << false;
        QTest::newRow("window slower than the sensor") << 2 << 30 << 91LL << false;
        QTest::newRow("window slower, past its three") << 2 << 30 << 92LL << true;
    }

    void threeIntervalsAndAtLeastAMinute() {
        QFETCH(int, reported);
        QFETCH(int, window);
        QFETCH(qint64, askedAt);
        QFETCH(bool, silent);
        SilenceWatch watch;
        watch.begin(Start);
        // The report, when there is one, came a second after the start.
        if (reported >= 0)
            QCOMPARE(watch.heard(at(1), reported), Change::None);
        QCOMPARE(watch.check(at(askedAt), window), silent ? Change::FellSilent : Change::None);
        QCOMPARE(watch.isSilent(), silent);
        QCOMPARE(watch.since(), reported >= 0 ? at(1) : Start);
    }

    void oneSilenceIsToldOnceAndEndsWithAReport() {
        SilenceWatch watch;
        watch.begin(Start);
        watch.heard(at(10), 2);
        QCOMPARE(watch.check(at(71), 2), Change::FellSilent);
        QCOMPARE(watch.check(at(72), 2), Change::None);
        QCOMPARE(watch.check(at(3600), 2), Change::None);
        QCOMPARE(watch.since(), at(10));

        QCOMPARE(watch.heard(at(3601), 2), Change::ReportsAgain);
        QCOMPARE(watch.heard(at(3603), 2), Change::None);
        QCOMPARE(watch.check(at(3663), 2), Change::None);
        QCOMPARE(watch.check(at(3664), 2), Change::FellSilent);
    }

    // Unplugged, or its reads failed for good: silent at once, since its last
    // report; the next acquisition's first report ends that silence.
    void aLostSensorIsSilentAtOnce() {
        SilenceWatch watch;
        watch.begin(Start);
        watch.heard(at(4), 2);
        watch.end();
        QCOMPARE(watch.lost(), Change::FellSilent);
        QCOMPARE(watch.since(), at(4));
        QCOMPARE(watch.lost(), Change::None);

        watch.begin(at(300));
        QCOMPARE(watch.check(at(1000), 2), Change::None);
        QCOMPARE(watch.heard(at(1001), 2), Change::ReportsAgain);
    }

    void aLostSensorThatNeverReportedIsSilentSinceTheStart() {
        SilenceWatch watch;
        watch.begin(Start);
        QCOMPARE(watch.lost(), Change::FellSilent);
        QCOMPARE(watch.since(), Start);
    }

    // Stopped by the user, the sensor is not expected to report.
    void nothingCountsBetweenAStopAndTheNextStart() {
        SilenceWatch watch;
        watch.begin(Start);
        watch.heard(at(2), 2);
        watch.end();
        QCOMPARE(watch.check(at(500), 2), Change::None);

        watch.begin(at(600));
        QCOMPARE(watch.check(at(660), 2), Change::None);
        QCOMPARE(watch.check(at(661), 2), Change::FellSilent);
        QCOMPARE(watch.since(), at(600));
    }
};

QTEST_APPLESS_MAIN(tst_SilenceWatch)
#include "tst_SilenceWatch.moc"

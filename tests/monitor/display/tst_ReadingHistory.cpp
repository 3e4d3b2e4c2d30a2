// The one store of readings behind the memo and the chart: every line and
// point it gives back must be the one the reading itself gave, whatever the
// unit, the model, the clock or the time zone did in between.

#include "monitor/display/ReadingHistory.h"
#include "monitor/display/WallClockText.h"
#include "monitor/sensor/Reading.h"
#include "monitor/sensor/SensorReading.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <QtTest>

namespace {

const QDateTime Start(QDate(2026, 3, 14), QTime(13, 48, 20, 250));

// A reading as the sensor room derives it from a report.
SensorReading Derived(const QDateTime& at, int hundredthsC, int humidityHundredths,
                      bool fahrenheit = false, bool humidityModel = true, int calibration = 0) {
    SensorReport report;
    report.temperatureC = hundredthsC / 100.0;
    report.humidity = humidityHundredths / 100.0;
    const QString unit = fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    return {at, MakeReading(report, calibration, fahrenheit, unit).value(), report, false,
            humidityModel};
}

// The memo line as the window has always written it from the reading.
QString LineOf(const SensorReading& reading) {
    QString line = reading.at.toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QStringLiteral("; ") +
                   ShortestDecimal(reading.values.Temperatura);
    if (reading.humidityModel)
        line += QStringLiteral("; ") + ShortestDecimal(reading.values.Umidita);
    return line;
}

QList<ChartPoint> ChartPoints(const ReadingHistory& history) {
    QList<ChartPoint> points;
    history.forEachChartPoint(0, history.end(),
                              [&points](const ChartPoint& point) { points.append(point); });
    return points;
}

QString WallClockText(qint64 msecs, int offset) {
    char text[WallClockTextLength];
    return QString::fromLatin1(text, WriteWallClockText(text, msecs, offset) - text);
}

} // namespace

class tst_ReadingHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wallClockTextIsQDateTimes_data() {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<int>("offset");
        QTest::newRow("epoch") << qint64(0) << 0;
        QTest::newRow("before the epoch") << qint64(-1) << 0;
        QTest::newRow("last millisecond of a day") << qint64(86399999) << 0;
        QTest::newRow("leap day 2024")
            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch() << 0;
        QTest::newRow("2000-03-01")
            << QDateTime(QDate(2000, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() << 0;
        QTest::newRow("2100-02-28 east")
            << QDateTime(QDate(2100, 2, 28), QTime(20, 0), Qt::UTC).toMSecsSinceEpoch()
            << 14 * 3600;
        QTest::newRow("new year west")
            << QDateTime(QDate(2027, 1, 1), QTime(3, 0), Qt::UTC).toMSecsSinceEpoch() << -12 * 3600;
        QTest::newRow("1969 with offset") << qint64(-86400000LL * 400 + 1234) << 3600;
    }
    void wallClockTextIsQDateTimes() {
        QFETCH(qint64, msecs);
        QFETCH(int, offset);
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offset);
        QCOMPARE(WallClockText(msecs, offset), at.toString(QStringLiteral("dd/MM/yy HH:mm:ss")));
    }

    void wallClockTextOverACentury() {
        QRandomGenerator random(7);
        for (int i = 0; i < 20000; ++i) {
            const qint64 msecs = random.bounded(Q_INT64_C(4102444800000));
            const int offset = int(random.bounded(-14 * 4, 14 * 4 + 1)) * 900;
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offset);
            QCOMPARE(WallClockText(msecs, offset),
                     at.toString(QStringLiteral("dd/MM/yy HH:mm:ss")));
        }
    }

    // Each reading alone, then all of them in one history.
    void memoLinesAreTheReadings_data() {
        QTest::addColumn<SensorReading>("reading");
        QTest::newRow("celsius") << Derived(Start, 2187, 5500);
        QTest::newRow("fahrenheit") << Derived(Start, 2187, 5500, true);
        QTest::newRow("fahrenheit below zero") << Derived(Start, -1733, 4012, true);
        QTest::newRow("calibrated") << Derived(Start, 12830, 5000, false, true, -13);
        QTest::newRow("temperature only") << Derived(Start, -350, 0, false, false);
        QTest::newRow("humidity floor") << Derived(Start, 2000, 0);
        QTest::newRow("humidity ceiling") << Derived(Start, 2000, 65535);
        QTest::newRow("edge of the window") << Derived(Start, -3900, 10000, true);
        SensorReading offGrid = Derived(Start, 2000, 5000);
        offGrid.values.Temperatura = 21.873;
        offGrid.values.Umidita = 45.678;
        QTest::newRow("values off the hundredths") << offGrid;
        SensorReading utc = Derived(Start.toUTC(), 2000, 5000);
        QTest::newRow("taken in UTC") << utc;
    }
    void memoLinesAreTheReadings() {
        QFETCH(SensorReading, reading);
        ReadingHistory history;
        history.append(Derived(Start.addSecs(-1), 2000, 5000), true);
        history.append(reading, true);
        QCOMPARE(history.memoLine(1), LineOf(reading));
        QCOMPARE(history.memoText(1, 2), (LineOf(reading) + QStringLiteral("\r\n")).toUtf8());
        const ChartPoint point = history.chartPoint(1);
        QCOMPARE(point.key, reading.at.toMSecsSinceEpoch() / 1000.0);
        QCOMPARE(point.humidity, reading.values.Umidita);
        const bool fahrenheit = reading.values.UnitaTemp == QStringLiteral("°F");
        QCOMPARE(fahrenheit ? ToFahrenheit(point.temperatureC) : point.temperatureC,
                 reading.values.Temperatura);
    }

    // A clock put back, a jump of months and the change to summer time.
    void timesAsTheyCame() {
        const QTimeZone rome("Europe/Rome");
        const QDateTime beforeSummer(QDate(2026, 3, 29), QTime(1, 59, 59), rome);
        const QList<QDateTime> times{beforeSummer, beforeSummer.addSecs(1),
                                     beforeSummer.addSecs(-3600), beforeSummer.addDays(90),
                                     beforeSummer.addDays(400)};
        ReadingHistory history;
        QStringList expected;
        for (const QDateTime& at : times) {
            history.append(Derived(at, 2100, 4000), false);
            expected << LineOf(Derived(at, 2100, 4000));
        }
        QStringList lines;
        for (qint64 i = 0; i < history.end(); ++i)
            lines << history.memoLine(i);
        QCOMPARE(lines, expected);
        QCOMPARE(lines.at(1).mid(9, 2), QStringLiteral("03"));
    }

    void memoClearStartsANewRun() {
        ReadingHistory history;
        QSignalSpy cleared(&history, &ReadingHistory::memoCleared);
        for (int i = 0; i < 5000; ++i)
            history.append(Derived(Start.addSecs(i), 2000 + i % 50, 5000), true);
        const quint64 generation = history.memoGeneration();
        history.clearMemo();
        QCOMPARE(cleared.size(), 1);
        QVERIFY(history.memoGeneration() != generation);
        QCOMPARE(history.memoBegin(), 5000);
        QCOMPARE(history.memoLine(4999), QString());
        QCOMPARE(history.memoText(0, history.end()), QByteArray());
        const SensorReading next = Derived(Start.addSecs(5000), 2222, 3333);
        history.append(next, false);
        QCOMPARE(history.memoText(0, history.end()),
                 (LineOf(next) + QStringLiteral("\r\n")).toUtf8());
        // The chart still shows what the memo no longer does.
        QCOMPARE(ChartPoints(history).size(), 5000);
    }

    // Readings off the chart, a clear of the chart in the middle of a block
    // and then the memo: the chart shows its own readings only, and both
    // clears hand back everything before them.
    void chartReadingsAndTheirBounds() {
        ReadingHistory history;
        for (int i = 0; i < 6000; ++i)
            history.append(Derived(Start.addSecs(i), i % 100 == 0 ? 9000 : 2000, 5000), i % 3 != 0);
        history.clearChart();
        for (int i = 6000; i < 10000; ++i)
            history.append(Derived(Start.addSecs(i), 1000 + i % 7, 3000 + i % 11), i != 9999);
        history.clearMemo();

        const QList<ChartPoint> points = ChartPoints(history);
        QCOMPARE(points.size(), 3999);
        QCOMPARE(points.first().key, Start.addSecs(6000).toMSecsSinceEpoch() / 1000.0);
        QCOMPARE(points.last().key, Start.addSecs(9998).toMSecsSinceEpoch() / 1000.0);

        const std::vector<ChartBlock> blocks = history.chartBlocks();
        QCOMPARE(blocks.size(), std::size_t(2));
        QCOMPARE(blocks.front().first, 6000);
        QCOMPARE(blocks.back().last, 9998);
        double lowest = 1e9, highest = -1e9;
        for (const ChartBlock& block : blocks) {
            lowest = std::min(lowest, block.lowest.temperatureC);
            highest = std::max(highest, block.highest.humidity);
        }
        QCOMPARE(lowest, 10.0);
        QCOMPARE(highest, 30.1);
        QCOMPARE(history.memoLine(6000), QString());

        const std::optional<ChartBlock> bounds = history.chartBounds();
        QVERIFY(bounds);
        QCOMPARE(bounds->first, 6000);
        QCOMPARE(bounds->last, 9998);
        QCOMPARE(bounds->lowest.temperatureC, 10.0);
        QCOMPARE(bounds->highest.temperatureC, 10.06);
        QCOMPARE(bounds->highest.humidity, 30.1);
        QCOMPARE(bounds->lowest.key, points.first().key);
        history.clearChart();
        QVERIFY(!history.chartBounds());
    }
};

QTEST_GUILESS_MAIN(tst_ReadingHistory)
#include "tst_ReadingHistory.moc"

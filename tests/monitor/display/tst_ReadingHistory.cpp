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

// The 250 milliseconds must survive in a chart point's key, while a memo line stops at whole
// seconds.
const QDateTime Start(QDate(2026, 3, 14), QTime(13, 48, 20, 250));

// A reading as the sensor room derives it from a report.
SensorReading Derived(const QDateTime& at, int hundredthsC, int humidityHundredths,
                      bool fahrenheit = false, bool humidityModel = true, int calibration = 0) {
    SensorReport report;
    report.temperatureC = hundredthsC / 100.0;
    report.humidity = humidityHundredths / 100.0;
    // The unit's text is also how memoLinesAreTheReadings later tells which unit a reading was
    // taken in.
    const QString unit = fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    return {at, MakeReading(report, calibration, fahrenheit, unit).value(), report, false,
            humidityModel};
}

// The memo line as the window has always written it from the reading.
QString LineOf(const SensorReading& reading) {
    // Built from the reading alone, so it can stand as the expected text for whatever the history
    // stores. The time is written in the reading's own time zone, and a model without humidity
    // gets no third field.
    QString line = reading.at.toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QStringLiteral("; ") +
                   ShortestDecimal(reading.values.Temperatura);
    if (reading.humidityModel)
        line += QStringLiteral("; ") + ShortestDecimal(reading.values.Umidita);
    return line;
}

QList<ChartPoint> ChartPoints(const ReadingHistory& history) {
    QList<ChartPoint> points;
    // Asks from reading 0 even after the chart was cleared: the history has to leave out cleared
    // readings and those taken off the chart.
    history.forEachChartPoint(0, history.end(),
                              [&points](const ChartPoint& point) { points.append(point); });
    return points;
}

// Exact equality on purpose: QCOMPARE allows doubles a small difference, which would hide a value
// changed slightly by packing.
bool Same(const ChartPoint& a, const ChartPoint& b) {
    return a.key == b.key && a.temperatureC == b.temperatureC && a.humidity == b.humidity;
}

// Seventeen significant digits tell any two different doubles apart, so a failure never prints two
// equal-looking points.
QString Text(const ChartPoint& p) {
    return QStringLiteral("%1 %2 %3")
        .arg(p.key, 0, 'g', 17)
        .arg(p.temperatureC, 0, 'g', 17)
        .arg(p.humidity, 0, 'g', 17);
}

// Entries are added in step with the history from its first reading, so an entry's index is the
// reading's number there. Clears do not disturb this, as numbers go on rising.
struct Kept {
    SensorReading reading;
    bool onChart = true;
    // The chart's point while its block was the newest and kept it open.
    ChartPoint point;
};

// Readings as a sensor and its user give them over a few blocks: intervals
// that waver, a clock put back, jumps of months a block's times cannot
// hold, values off the hundredths, and the chart, the unit and the model
// switched in the middle of blocks.
struct EventfulSensor {
    SensorReading next() {
        // One throw decides several events at once, so they coincide in fixed ways: 0 puts the
        // clock back and flips all three switches. The fixed seed makes each run the same.
        const int dice = int(random.bounded(1000));
        // Two throws in a thousand put the clock back by up to 20 seconds and one jumps 60 days. 3
        // to 499 give exactly one second, the rest 200 to 3199 milliseconds.
        if (dice < 2)
            at = at.addMSecs(-qint64(random.bounded(20000)));
        else if (dice < 3)
            at = at.addDays(60);
        else
            at = at.addMSecs(dice < 500 ? 1000 : 200 + random.bounded(3000));
        for (std::size_t s = 0; s < switches.size(); ++s) {
            // The divisors are 53, 89 and 125, so the chart, unit and model switches flip on 19,
            // 12 and 8 throws in a thousand, mostly at different readings.
            if (dice % (53 + 36 * int(s)) == 0)
                switches[s] = !switches[s];
        }
        // A throw of 7 leaps anywhere from -39.00 to 119.99 degrees; otherwise the value drifts by
        // at most 3 hundredths, as bounded() leaves out its upper limit.
        hundredthsC = dice == 7 ? int(random.bounded(-3900, 12000))
                                : qBound(-3900, hundredthsC + int(random.bounded(-3, 4)), 12000);
        humidity = qBound(0, humidity + int(random.bounded(-8, 9)), 10000);
        SensorReading reading = Derived(at, hundredthsC, humidity, switches[1], switches[2]);
        // Added after the reading is derived, so in ten throws of a thousand the shown temperature
        // no longer follows from the report's hundredths.
        if (dice >= 990)
            reading.values.Temperatura += 0.001;
        return reading;
    }
    // Holds for the reading next() gave last, so next() has to be called first.
    bool onChart() const { return switches[0]; }

    QRandomGenerator random{3};
    QDateTime at = Start;
    int hundredthsC = 2150;
    int humidity = 5000;
    // On the chart, in Fahrenheit, a humidity model.
    std::array<bool, 3> switches{true, false, true};
};

void Keep(ReadingHistory& history, QList<Kept>& kept, EventfulSensor& sensor, int count) {
    for (int i = 0; i < count; ++i) {
        const SensorReading reading = sensor.next();
        history.append(reading, sensor.onChart());
        // The point is read straight after the append, while the reading is still in the newest
        // block. Taken later, it could come from the packed form it is meant to check. The sensor
        // is passed by reference so that a later call carries on where this one stopped.
        kept.append({reading, sensor.onChart(), history.chartPoint(history.end() - 1)});
    }
}

QList<ChartPoint> ExpectedPoints(const ReadingHistory& history, const QList<Kept>& kept) {
    QList<ChartPoint> points;
    // Starts where the history says the chart begins, so this checks the points from there on but
    // not whether that beginning is right; the tests check it separately.
    for (qint64 i = history.chartBegin(); i < history.end(); ++i) {
        if (kept[i].onChart)
            points.append(kept[i].point);
    }
    return points;
}

// A failed check returns from this function alone and the caller runs on, so a test that goes
// further asks currentTestFailed(). Sizes come first because the loop indexes both lists.
void CompareChartPoints(const QList<ChartPoint>& actual, const QList<ChartPoint>& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        QVERIFY2(Same(actual[i], expected[i]),
                 qPrintable(Text(actual[i]) + " " + Text(expected[i])));
}

// Lines and points asked for in an order that hops between blocks.
void CompareHopping(const ReadingHistory& history, const QList<Kept>& kept) {
    QRandomGenerator random(5);
    // The earliest reading that the memo or the chart still holds. Between the two beginnings, one
    // of them has been cleared: a memo line must then be empty, but the chart point must still be
    // right.
    const qint64 from = std::min(history.memoBegin(), history.chartBegin());
    for (int n = 0; n < 20000; ++n) {
        // The upper limit is left out, so the last number drawn is end() - 1. The history must not
        // be empty.
        const qint64 i = from + qint64(random.bounded(history.end() - from));
        QCOMPARE(history.memoLine(i),
                 i < history.memoBegin() ? QString() : LineOf(kept[i].reading));
        QVERIFY2(Same(history.chartPoint(i), kept[i].point), qPrintable(QString::number(i)));
    }
}

void CompareWithReadings(const ReadingHistory& history, const QList<Kept>& kept) {
    CompareHopping(history, kept);
    QByteArray text;
    for (qint64 i = history.memoBegin(); i < history.end(); ++i)
        text += (LineOf(kept[i].reading) + QStringLiteral("\r\n")).toUtf8();
    // Asks from reading 0, so lines cleared from the memo must be skipped without leaving blank
    // ones. Each line ends in CRLF, the last one included.
    QCOMPARE(history.memoText(0, history.end()), text);
    const QList<ChartPoint> expected = ExpectedPoints(history, kept);
    CompareChartPoints(ChartPoints(history), expected);
    for (const ChartQuantity quantity : {ChartQuantity::Temperature, ChartQuantity::Humidity}) {
        QList<ChartPoint> turns;
        // With a predicate that answers false each time, no point may be left out, so the result
        // must equal the full list of chart points.
        history.forEachChartTurn(
            0, history.end(), quantity, [](double, double) { return false; },
            [&](double key, double value) {
                // The quantity not asked for is set to 0 here and in the expected points below, so
                // the same exact comparison serves both.
                turns.append({key, quantity == ChartQuantity::Temperature ? value : 0,
                              quantity == ChartQuantity::Humidity ? value : 0});
            });
        QList<ChartPoint> values = expected;
        for (ChartPoint& p : values)
            (quantity == ChartQuantity::Temperature ? p.humidity : p.temperatureC) = 0;
        CompareChartPoints(turns, values);
    }
}

QString WallClockText(qint64 msecs, int offset) {
    char text[WallClockTextLength];
    // The writer returns the end of what it wrote; the length comes from that, not from a
    // terminating zero.
    return QString::fromLatin1(text, WriteWallClockText(text, msecs, offset) - text);
}

} // namespace

// The tests compare the history with text and values worked out from the readings themselves. They
// start with the clock text and single readings, go on to clears of the memo and the chart, and
// end with a long eventful run over many blocks. Reading numbers count from the first append and
// are not reset by a clear, which is what lets the tests index their own lists with them.
class tst_ReadingHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wallClockTextIsQDateTimes_data() {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<int>("offset");
        QTest::newRow("epoch") << qint64(0) << 0;
        // One millisecond before 1970 is 31/12/69 23:59:59. Division that rounds towards zero
        // would put it on the first day of 1970.
        QTest::newRow("before the epoch") << qint64(-1) << 0;
        QTest::newRow("last millisecond of a day") << qint64(86399999) << 0;
        QTest::newRow("leap day 2024")
            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC).toMSecsSinceEpoch() << 0;
        QTest::newRow("2000-03-01")
            << QDateTime(QDate(2000, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() << 0;
        // Fourteen hours on from 20:00 is 10:00 on 1 March, as 2100 is not a leap year.
        QTest::newRow("2100-02-28 east")
            << QDateTime(QDate(2100, 2, 28), QTime(20, 0), Qt::UTC).toMSecsSinceEpoch()
            << 14 * 3600;
        // Twelve hours back from 03:00 is 15:00 on 31/12/26, so the offset changes day, month and
        // year.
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
            // Quarter hours from -56 to 56, which is 14 hours either way; the 1 added makes the
            // upper end reachable.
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
        // 65535 is the most a 16-bit humidity in hundredths can hold.
        QTest::newRow("humidity ceiling") << Derived(Start, 2000, 65535);
        QTest::newRow("edge of the window") << Derived(Start, -3900, 10000, true);
        // The values are replaced after deriving, so they cannot be worked out again from the
        // report and have to be kept as they are.
        SensorReading offGrid = Derived(Start, 2000, 5000);
        offGrid.values.Temperatura = 21.873;
        offGrid.values.Umidita = 45.678;
        QTest::newRow("values off the hundredths") << offGrid;
        // The same instant as the other rows but in UTC: the memo line must show the hour of the
        // reading's own zone, not the machine's.
        SensorReading utc = Derived(Start.toUTC(), 2000, 5000);
        QTest::newRow("taken in UTC") << utc;
    }
    void memoLinesAreTheReadings() {
        QFETCH(SensorReading, reading);
        ReadingHistory history;
        // An earlier reading makes the tested one number 1, so it is not the history's first.
        history.append(Derived(Start.addSecs(-1), 2000, 5000), true);
        history.append(reading, true);
        QCOMPARE(history.memoLine(1), LineOf(reading));
        QCOMPARE(history.memoText(1, 2), (LineOf(reading) + QStringLiteral("\r\n")).toUtf8());
        const ChartPoint point = history.chartPoint(1);
        QCOMPARE(point.key, reading.at.toMSecsSinceEpoch() / 1000.0);
        QCOMPARE(point.humidity, reading.values.Umidita);
        const bool fahrenheit = reading.values.UnitaTemp == QStringLiteral("°F");
        // The chart keeps Celsius whatever unit was shown. Converting the point back must give the
        // value the reading displayed.
        QCOMPARE(fahrenheit ? ToFahrenheit(point.temperatureC) : point.temperatureC,
                 reading.values.Temperatura);
    }

    // A clock put back, a jump of months and the change to summer time.
    void timesAsTheyCame() {
        const QTimeZone rome("Europe/Rome");
        // The last second before clocks in Rome go from 02:00 to 03:00. One second later the memo
        // must read 03:00:00, and the third time lies an hour before the first.
        const QDateTime beforeSummer(QDate(2026, 3, 29), QTime(1, 59, 59), rome);
        const QList<QDateTime> times{beforeSummer, beforeSummer.addSecs(1),
                                     beforeSummer.addSecs(-3600), beforeSummer.addDays(90),
                                     beforeSummer.addDays(400)};
        ReadingHistory history;
        QStringList expected;
        for (const QDateTime& at : times) {
            // Taken off the chart, which must not keep a reading out of the memo.
            history.append(Derived(at, 2100, 4000), false);
            expected << LineOf(Derived(at, 2100, 4000));
        }
        QStringList lines;
        for (qint64 i = 0; i < history.end(); ++i)
            lines << history.memoLine(i);
        QCOMPARE(lines, expected);
        // Characters 9 and 10 are the hour. Checking them against a literal guards against both
        // sides making the same mistake at the change of time.
        QCOMPARE(lines.at(1).mid(9, 2), QStringLiteral("03"));
    }

    void memoClearStartsANewRun() {
        ReadingHistory history;
        QSignalSpy cleared(&history, &ReadingHistory::memoCleared);
        // 5000 readings fill one block of 4096 and leave 904 in the next, so the clear falls in
        // the middle of a block.
        for (int i = 0; i < 5000; ++i)
            history.append(Derived(Start.addSecs(i), 2000 + i % 50, 5000), true);
        const quint64 generation = history.memoGeneration();
        history.clearMemo();
        QCOMPARE(cleared.size(), 1);
        QVERIFY(history.memoGeneration() != generation);
        // Numbers go on after a clear: the memo now begins at the next reading to come, and older
        // ones give an empty line.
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
        // Before the clear, every hundredth reading is at 90 degrees and every third is off the
        // chart. If any of them still counted, the highest temperature or the number of points
        // below would be wrong.
        for (int i = 0; i < 6000; ++i)
            history.append(Derived(Start.addSecs(i), i % 100 == 0 ? 9000 : 2000, 5000), i % 3 != 0);
        history.clearChart();
        for (int i = 6000; i < 10000; ++i)
            history.append(Derived(Start.addSecs(i), 1000 + i % 7, 3000 + i % 11), i != 9999);
        history.clearMemo();

        const QList<ChartPoint> points = ChartPoints(history);
        // Readings 6000 to 9998; number 9999 was taken off the chart.
        QCOMPARE(points.size(), 3999);
        QCOMPARE(points.first().key, Start.addSecs(6000).toMSecsSinceEpoch() / 1000.0);
        QCOMPARE(points.last().key, Start.addSecs(9998).toMSecsSinceEpoch() / 1000.0);

        const std::vector<ChartBlock> blocks = history.chartBlocks();
        // Blocks hold 4096 readings, so the chart's part is 6000 to 8191 and 8192 to 9998. `first`
        // and `last` name readings on the chart, so `last` is not 9999.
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
        // The memo was cleared after this reading, so its line is empty although the chart still
        // shows it.
        QCOMPARE(history.memoLine(6000), QString());

        const std::optional<ChartBlock> bounds = history.chartBounds();
        QVERIFY(bounds);
        QCOMPARE(bounds->first, 6000);
        QCOMPARE(bounds->last, 9998);
        QCOMPARE(bounds->lowest.temperatureC, 10.0);
        QCOMPARE(bounds->highest.temperatureC, 10.06);
        QCOMPARE(bounds->highest.humidity, 30.1);
        // Each field of `lowest` is a minimum of its own, not one reading's values: the key is
        // that of reading 6000, whose temperature is 10.01, while the lowest temperature is 10.0.
        QCOMPARE(bounds->lowest.key, points.first().key);
        history.clearChart();
        QVERIFY(!history.chartBounds());
    }

    // Full blocks are kept packed: what they give must be what the readings
    // gave while their block was the newest, before and after clears of the
    // chart and the memo in the middle of blocks hand the oldest back.
    void closedBlocksGiveWhatTheReadingsGave() {
        ReadingHistory history;
        QList<Kept> kept;
        EventfulSensor sensor;
        // Two full blocks and 1500 readings in a third, so both packed and open blocks are
        // compared.
        Keep(history, kept, sensor, 2 * 4096 + 1500);
        CompareWithReadings(history, kept);
        // The checks above fail inside helper functions, which return here; without this the test
        // would go on after a failure.
        if (QTest::currentTestFailed())
            return;
        // Cleared at reading 9692, in the middle of the third block. The memo is cleared at 18184,
        // inside the fifth, so the two begin at different places and neither at a block's start.
        history.clearChart();
        Keep(history, kept, sensor, 2 * 4096 + 300);
        history.clearMemo();
        Keep(history, kept, sensor, 3 * 4096 + 77);
        CompareWithReadings(history, kept);
        if (QTest::currentTestFailed())
            return;

        const std::vector<ChartBlock> blocks = history.chartBlocks();
        QVERIFY(!blocks.empty());
        const ChartBlock& first = blocks.front();
        // The first block begins at the clear, not where its readings began, so its lowest and
        // highest must leave out what came before. The loop below works them out again from the
        // kept points.
        QCOMPARE(first.begin, history.chartBegin());
        double lowest = 1e9, highest = -1e9;
        for (qint64 i = first.begin; i < first.end; ++i) {
            if (kept[i].onChart) {
                lowest = std::min(lowest, kept[i].point.temperatureC);
                highest = std::max(highest, kept[i].point.humidity);
            }
        }
        QVERIFY(first.lowest.temperatureC == lowest);
        QVERIFY(first.highest.humidity == highest);
        // This reading lies before both clears, so its number must still be accepted and give an
        // empty line.
        QCOMPARE(history.memoLine(history.chartBegin() - 1), QString());
    }
};

// No widgets are used here, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_ReadingHistory)
#include "tst_ReadingHistory.moc"

// The points the chart's line is drawn through: within one pixel column a
// run of readings in time order comes as its first, lowest, highest and
// last points in the order they came; any other reading comes by itself.
// None comes twice, none out of the order it was taken in, and a column
// never loses its first, last, lowest or highest reading.

#include "monitor/display/ReadingHistory.h"
#include "monitor/sensor/Reading.h"
#include "monitor/sensor/SensorReading.h"

#include <QtTest>

#include <limits>
#include <numeric>

namespace {

// The 250 ms give every key a fraction of a second, so the keys can't pass as whole seconds.
const QDateTime Start(QDate(2026, 3, 14), QTime(13, 48, 20, 250));
// So wide that any distance from the first reading divides to column 0.
constexpr qint64 OneColumn = std::numeric_limits<qint64>::max();

// A chart reading with the value of one quantity; index -1 for a visit
// that no reading matches in both key and value.
struct Point {
    qint64 index = -1;
    // The chart key, in seconds, rounded to whole milliseconds, so that times can be looked up and
    // compared exactly.
    qint64 ms = 0;
    double value = 0;
};

// What a column's readings, or the visits in it, reach.
struct ColumnSummary {
    qint64 column = 0;
    qint64 first = 0;
    qint64 last = 0;
    double lowest = 0;
    double highest = 0;
    // Compares the doubles exactly, which holds because a visit counts as a reading only when its
    // value is identical to it.
    bool operator==(const ColumnSummary&) const = default;
};

QString Described(const ColumnSummary& s) {
    return QStringLiteral("column %1: readings %2 to %3, %4 to %5")
        .arg(s.column)
        .arg(s.first)
        .arg(s.last)
        .arg(s.lowest)
        .arg(s.highest);
}

// The level of reading `index` of `count`, in hundredths.
int Level(const QString& shape, int index, int count) {
    // The two shapes with a dip and a peak are flat except at one quarter and three quarters of
    // the count: readings 16 and 48 of 64. The lambdas capture nothing, so they convert to plain
    // function pointers.
    static const QHash<QString, int (*)(int, int)> shapes{
        {QStringLiteral("rising teeth"), [](int i, int) { return i % 64; }},
        {QStringLiteral("falling teeth"), [](int i, int) { return -(i % 64); }},
        {QStringLiteral("long teeth"), [](int i, int) { return i % 512; }},
        {QStringLiteral("jumble"), [](int i, int) { return int(qHash(i, 7) % 401) - 200; }},
        {QStringLiteral("rise"), [](int i, int) { return i; }},
        {QStringLiteral("fall"), [](int i, int) { return -i; }},
        {QStringLiteral("flat"), [](int, int) { return 0; }},
        {QStringLiteral("dip, then peak"),
         [](int i, int n) { return i == n / 4       ? -1
                                   : i == n * 3 / 4 ? 1
                                                    : 0; }},
        {QStringLiteral("peak, then dip"),
         [](int i, int n) { return i == n / 4       ? 1
                                   : i == n * 3 / 4 ? -1
                                                    : 0; }},
    };
    // The shape must be one of the names above; an unknown one would give a null pointer to call.
    return shapes.value(shape)(index, count);
}

// `count` readings one second after another, the humidity mirroring the temperature;
// the chart is cleared before reading `cleared`, and reading `putBack` is
// taken with the clock put back by `backMs`.
void Fill(ReadingHistory& history, const QString& shape, int count, int cleared = 0,
          int putBack = -1, qint64 backMs = 0) {
    for (int i = 0; i < count; ++i) {
        // With the default of 0 the chart is cleared while the history is still empty.
        if (i == cleared)
            history.clearChart();
        SensorReport report;
        // A level of 5 gives 20.05 °C and 49.95 % humidity, so where one quantity peaks the other
        // dips.
        report.temperatureC = (2000 + Level(shape, i, count)) / 100.0;
        report.humidity = (5000 - Level(shape, i, count)) / 100.0;
        // Only the reading `putBack` is moved; the ones after it keep their usual times. Reading
        // 30 put back by 10500 ms lands at 19500 ms, between readings 19 and 20. The default of -1
        // matches no reading.
        const QDateTime at = Start.addMSecs(i * 1000LL - (i == putBack ? backMs : 0));
        history.append(
            {at, MakeReading(report, 0, false, QStringLiteral("°C")).value(), report, false, true},
            true);
    }
}

// The plain list of what is on the chart, one point for each reading, against which the visits are
// measured. It starts at chartBegin(), so readings from before a clearing are left out.
QList<Point> ChartReadings(const ReadingHistory& history, ChartQuantity quantity) {
    QList<Point> readings;
    for (qint64 index = history.chartBegin(); index < history.end(); ++index) {
        const ChartPoint point = history.chartPoint(index);
        readings.append(
            {index, qRound64(point.key * 1000),
             quantity == ChartQuantity::Humidity ? point.humidity : point.temperatureC});
    }
    return readings;
}

// What forEachChartTurn visits with columns `widthMs` wide from the first
// reading, each visit taken as the reading it is.
QList<Point> Turns(const ReadingHistory& history, const QList<Point>& readings,
                   ChartQuantity quantity, qint64 widthMs) {
    // Relies on no two readings sharing a millisecond. The rows that put the clock back use an odd
    // half second, such as 10500, so the moved reading falls between two others.
    QHash<qint64, Point> byMs;
    for (const Point& reading : readings)
        byMs.insert(reading.ms, reading);
    // The history must have at least one reading on the chart.
    const qint64 firstMs = readings.first().ms;
    // Whole division from the first reading: with columns of 64000 ms, reading 63 is in column 0
    // and reading 64 in column 1. No row moves a reading to before the first one, where the
    // division would round towards column 0.
    const auto column = [&](double key) { return (qRound64(key * 1000) - firstMs) / widthMs; };
    QList<Point> visits;
    history.forEachChartTurn(
        history.chartBegin(), history.end(), quantity,
        [&](double firstKey, double lastKey) { return column(firstKey) == column(lastKey); },
        [&](double key, double value) {
            // A visit at an unknown time gets the fallback with index -1. A known time with
            // another value gets -1 in the next step, so a point made up from two readings is
            // caught too.
            const Point reading = byMs.value(qRound64(key * 1000), Point{-1, 0, value});
            visits.append(reading.value == value ? reading
                                                 : Point{-1, qRound64(key * 1000), value});
        });
    return visits;
}

QList<ColumnSummary> Columns(const QList<Point>& points, qint64 firstMs, qint64 widthMs) {
    // Sorted by column, so the summaries of the visits and of the readings can be compared place
    // by place, even when a clock put back brings a column up again later.
    QMap<qint64, ColumnSummary> columns;
    for (const Point& point : points) {
        const qint64 column = (point.ms - firstMs) / widthMs;
        const auto found = columns.find(column);
        if (found == columns.end()) {
            columns.insert(column, {column, point.index, point.index, point.value, point.value});
            continue;
        }
        // First and last go by index and not by time. With columns of 1000 ms, a reading 100 moved
        // to 10500 ms joins reading 10 in column 10, which then runs from 10 to 100.
        found->first = std::min(found->first, point.index);
        found->last = std::max(found->last, point.index);
        found->lowest = std::min(found->lowest, point.value);
        found->highest = std::max(found->highest, point.value);
    }
    return columns.values();
}

// The first visit that is no reading or comes out of the readings' order.
QString MisplacedVisit(const QList<Point>& visits) {
    for (qsizetype i = 0; i < visits.size(); ++i) {
        // An index equal to the one before is refused too, so a reading visited twice is reported
        // like one out of order.
        if (visits[i].index < 0 || (i > 0 && visits[i].index <= visits[i - 1].index))
            return QStringLiteral("visit %1 at %2 ms: reading %3 after %4")
                .arg(i)
                .arg(visits[i].ms)
                .arg(visits[i].index)
                .arg(i > 0 ? visits[i - 1].index : -1);
    }
    return {};
}

// The first column where what the visits reach differs from what the readings do.
QString Difference(const QList<ColumnSummary>& visited, const QList<ColumnSummary>& readings) {
    // Only the columns both lists have are compared here; if these agree, the difference lies in
    // the number of columns, which the last line reports.
    for (qsizetype i = 0; i < std::min(visited.size(), readings.size()); ++i) {
        if (visited[i] != readings[i])
            return QStringLiteral("the visits reach %1; the readings %2")
                .arg(Described(visited[i]), Described(readings[i]));
    }
    return QStringLiteral("%1 columns visited of %2").arg(visited.size()).arg(readings.size());
}

QList<qint64> Indexes(const QList<Point>& points) {
    QList<qint64> indexes;
    for (const Point& point : points)
        indexes.append(point.index);
    return indexes;
}

} // namespace

class tst_ChartTurns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aColumnOfReadingsGivesItsTurns_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("putBack");
        QTest::addColumn<QList<qint64>>("visited");

        QTest::newRow("one reading") << "flat" << 1 << -1 << QList<qint64>{0};
        for (const int n : {64, 512, 4096}) {
            // In a steady rise or fall the lowest and highest readings are also the ends, and a
            // flat run has none beyond them, so two visits are enough.
            const QList<qint64> ends{0, n - 1};
            // First, dip or peak, peak or dip, last: for 64 readings that is 0, 16, 48 and 63.
            const QList<qint64> turns{0, n / 4, n * 3 / 4, n - 1};
            for (const char* shape : {"rise", "fall", "flat"})
                QTest::addRow("%s over %d", shape, n) << shape << n << -1 << ends;
            for (const char* shape : {"dip, then peak", "peak, then dip"})
                QTest::addRow("%s over %d", shape, n) << shape << n << -1 << turns;
        }
        // One reading out of time order anywhere in the run means that none may be left out, so
        // all 64 are expected.
        QList<qint64> every(64);
        std::iota(every.begin(), every.end(), 0);
        QTest::newRow("clock put back") << "rise" << 64 << 30 << every;
    }

    // Both quantities: the humidity mirrors the temperature, so its lowest
    // and highest come the other way round.
    void aColumnOfReadingsGivesItsTurns() {
        QFETCH(QString, shape);
        QFETCH(int, count);
        QFETCH(int, putBack);
        QFETCH(QList<qint64>, visited);
        ReadingHistory history;
        // The 10500 ms are passed for every row but take effect only where putBack names a
        // reading.
        Fill(history, shape, count, 0, putBack, 10500);
        for (const ChartQuantity quantity : {ChartQuantity::Temperature, ChartQuantity::Humidity}) {
            const QList<Point> readings = ChartReadings(history, quantity);
            QCOMPARE(Indexes(Turns(history, readings, quantity, OneColumn)), visited);
        }
    }

    // Instead of exact visits, these rows check over many lengths and column widths that nothing a
    // column must keep is lost.
    void everyColumnKeepsItsReadingsEnds_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cleared");
        QTest::addColumn<int>("putBack");
        QTest::addColumn<qint64>("backMs");

        // One below, at and one above 64, 512, 4096 and 8192, together with 4096 plus 64 and 4096
        // plus 512, and a few lengths in between.
        const int counts[] = {1,   63,   64,   65,   100,  128,  511,  512,
                              513, 4095, 4096, 4097, 4160, 4608, 8192, 8193};
        for (const char* shape : {"rising teeth", "falling teeth", "long teeth", "jumble"}) {
            for (const int count : counts) {
                QTest::addRow("%s, %d readings", shape, count)
                    << shape << count << 0 << -1 << qint64(0);
            }
        }
        // The chart starts at reading 37, which is no multiple of 64, and keeps 4163 readings.
        QTest::newRow("chart cleared within a block") << "jumble" << 4200 << 37 << -1 << qint64(0);
        // Reading 100 lands at 10500 ms, between readings 10 and 11.
        QTest::newRow("clock put back within a run")
            << "rising teeth" << 128 << 0 << 100 << qint64(89500);
        // Reading 4196 lands at 4106500 ms, still later than reading 4096 at 4096000 ms.
        QTest::newRow("clock put back in a later block")
            << "rising teeth" << 4224 << 0 << 4196 << qint64(89500);
        // The same reading now lands at 3995500 ms, earlier than reading 4096.
        QTest::newRow("clock put back past its block's start")
            << "rising teeth" << 4224 << 0 << 4196 << qint64(200500);
    }

    void everyColumnKeepsItsReadingsEnds() {
        QFETCH(QString, shape);
        QFETCH(int, count);
        QFETCH(int, cleared);
        QFETCH(int, putBack);
        QFETCH(qint64, backMs);
        ReadingHistory history;
        Fill(history, shape, count, cleared, putBack, backMs);
        for (const ChartQuantity quantity : {ChartQuantity::Temperature, ChartQuantity::Humidity}) {
            const QList<Point> readings = ChartReadings(history, quantity);
            // From one reading in each column, through widths that do and do not fit multiples of
            // 64 readings, to a single column for the whole chart.
            for (const qint64 widthMs : {qint64(1000), qint64(64000), qint64(100000),
                                         qint64(128000), qint64(600000), OneColumn}) {
                const QList<Point> visits = Turns(history, readings, quantity, widthMs);
                const QString where =
                    QStringLiteral("columns of %1 ms, %2: ")
                        .arg(widthMs)
                        .arg(quantity == ChartQuantity::Humidity ? QStringLiteral("humidity")
                                                                 : QStringLiteral("temperature"));
                // Checked before the columns are compared, since an index of -1 would spoil a
                // column's first reading and give a less telling message.
                const QString misplaced = MisplacedVisit(visits);
                QVERIFY2(misplaced.isEmpty(), qPrintable(where + misplaced));
                const qint64 firstMs = readings.first().ms;
                // Both summaries count columns from the same first reading; otherwise equal points
                // could fall into different columns.
                const QList<ColumnSummary> visited = Columns(visits, firstMs, widthMs);
                const QList<ColumnSummary> expected = Columns(readings, firstMs, widthMs);
                // Only the first, last, lowest and highest are compared, so visits beyond those
                // pass here. The exact list of visits is the concern of
                // aColumnOfReadingsGivesItsTurns().
                QVERIFY2(visited == expected, qPrintable(where + Difference(visited, expected)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_ChartTurns)
#include "tst_ChartTurns.moc"

// A series drawn from the history per pixel column must look like the line
// through every reading, whatever the zoom, and name the reading nearest
// the mouse as if every reading were there.

#include "KeptReadings.h"
#include "monitor/display/ColumnReducer.h"
#include "monitor/display/ReadingGraph.h"
#include "monitor/display/ReadingHistory.h"

#include <QtTest>

#include <cmath>

namespace {

const QSize Size(900, 300);
// Chart keys are seconds since the epoch. A whole number here keeps Start + i exact in a double,
// so theMarkIsTheNearestReading can look keys up by equality.
const double Start = 1773492500;

// One index means one reading across the three lists. It matches the reading's number in the
// history only while no reading was taken with the chart off.
struct Series {
    QVector<double> keys, temperatures, humidities;
};

// A day of one reading a second: a daily swing, a ripple, noise of the
// sensor's hundredths and a few spikes; every `offChart`-th reading is
// taken while the chart is off.
Series Day(ReadingHistory& history, int seconds, int offChart = 0) {
    Series shown;
    quint32 noise = 1;
    for (int i = 0; i < seconds; ++i) {
        // The unsigned product wraps at 32 bits, which gives the same noise on each run. The top
        // bits are used below: noise >> 29 is 0 to 7, so the temperature moves by -4 to 3
        // hundredths, and noise >> 28 moves the humidity by -8 to 7.
        noise = noise * 1664525u + 1013904223u;
        const double day = 2 * M_PI * i / 86400.0;
        int t = int(std::lround(100 * (21 + 3 * std::sin(day) + 0.4 * std::sin(i / 37.0)))) +
                int(noise >> 29) - 4;
        // A spike of 9 degrees lasts a single reading, at seconds 17, 5017, 10017 and so on. A
        // reduction that merely took one reading in several would lose it.
        if (i % 5000 == 17)
            t += 900;
        const int h = int(std::lround(100 * (50 + 10 * std::cos(day)))) + int(noise >> 28) - 8;
        // Zero is tested first because it would divide by zero in the remainder. With 7, readings
        // 0, 7, 14 and so on go to the history but not into the returned series.
        const bool onChart = offChart == 0 || i % offChart != 0;
        history.append(ReadingAt(Start + i, t / 100.0, h / 100.0), onChart);
        if (!onChart)
            continue;
        shown.keys.append(Start + i);
        shown.temperatures.append(t / 100.0);
        shown.humidities.append(h / 100.0);
    }
    return shown;
}

struct Plot {
    explicit Plot(bool antialiased) {
        plot.resize(Size);
        // Both sets are given so that the choice holds for the whole plot, whatever antialiasing
        // an element has set for itself.
        plot.setAntialiasedElements(antialiased ? QCP::aeAll : QCP::aeNone);
        plot.setNotAntialiasedElements(antialiased ? QCP::aeNone : QCP::aeAll);
    }
    // toPixmap draws at once, with no window or event loop. What a ReadingGraph holds as data, and
    // where the axes put a coordinate, is therefore read after this call and belongs to its
    // ranges.
    QImage picture(const QCPRange& keys, const QCPRange& values) {
        plot.xAxis->setRange(keys);
        plot.yAxis->setRange(values);
        return plot.toPixmap(Size.width(), Size.height()).toImage();
    }
    QCustomPlot plot;
};

// Any shade of the red pen over the white ground, as antialiasing gives.
bool Inked(QRgb pixel) {
    // White, grey and black have equal red and green, so the ground, axes and grid are not ink.
    // Half-covered red, (255, 128, 128), is; a trace such as (255, 240, 240) is too faint to
    // count.
    return qRed(pixel) > qGreen(pixel) + 24;
}

// Pixels the series inks in `a` with no ink of it in `b` within one pixel:
// a shade that differs, or a line moved by rasterising sub-pixel detail
// differently, stays; a line drawn elsewhere or missing counts.
int DisplacedPixels(const QImage& a, const QImage& b) {
    // The count runs one way: ink of `b` that `a` lacks is not seen, so callers add the count with
    // the images swapped. Ink at (10, 5) is matched by ink at (11, 4) but not at (12, 5).
    int displaced = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!Inked(a.pixel(x, y)))
                continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    // A neighbour of an edge pixel can lie outside the image, so it is checked
                    // with valid() before its pixel is read.
                    const QPoint at(x + dx, y + dy);
                    found = b.valid(at) && Inked(b.pixel(at));
                }
            }
            displaced += found ? 0 : 1;
        }
    }
    return displaced;
}

} // namespace

// Checks the reduction from the inside out: first the points ColumnReducer keeps, then whole
// pictures against a plain QCPGraph given every chart reading, then several series sharing a plot,
// and last the reading found near a pixel. The picture tests need a drawing first, since the
// graph's points are those of its latest range.
class tst_ReadingGraph : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reducerKeepsEachColumnsTurns_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QList<QPointF>>("kept");
        // One key a tenth of a pixel.
        QTest::newRow("one point") << QList<QPointF>{{0, 5}} << QList<QPointF>{{0, 5}};
        // First (0, 5), lowest (1, 2), highest (3, 9) and last (4, 6) stay, in key order; (2, 4)
        // is none of these and goes. The next row has the highest before the lowest, so a fixed
        // order of the two would fail.
        QTest::newRow("low before high") << QList<QPointF>{{0, 5}, {1, 2}, {2, 4}, {3, 9}, {4, 6}}
                                         << QList<QPointF>{{0, 5}, {1, 2}, {3, 9}, {4, 6}};
        QTest::newRow("high before low") << QList<QPointF>{{0, 5}, {1, 9}, {2, 4}, {3, 2}, {4, 6}}
                                         << QList<QPointF>{{0, 5}, {1, 9}, {3, 2}, {4, 6}};
        // A point with two roles is kept once, giving two points here instead of four.
        QTest::newRow("first is the lowest, last the highest")
            << QList<QPointF>{{0, 1}, {1, 5}, {2, 9}} << QList<QPointF>{{0, 1}, {2, 9}};
        // At a tenth of a pixel a key, keys 0 and 5 fall in one column and 10 and 15 in the next,
        // so each point is the first or last of its column.
        QTest::newRow("each column its own") << QList<QPointF>{{0, 1}, {5, 3}, {10, 2}, {15, 8}}
                                             << QList<QPointF>{{0, 1}, {5, 3}, {10, 2}, {15, 8}};
        QTest::newRow("out of sight, one column a side")
            << QList<QPointF>{{-30, 1}, {-20, 9}, {-10, 4}, {5, 3}, {30, 2}, {40, 8}, {50, 4}}
            << QList<QPointF>{{-30, 1}, {-20, 9}, {-10, 4}, {5, 3}, {30, 2}, {40, 8}, {50, 4}};
        // Keys -40 to -10 span several pixels but count as one column: 5 is first, 1 lowest, 9
        // highest and 4 last, so (-25, 3) goes. With ordinary columns it would have stayed as the
        // last of its own.
        QTest::newRow("out of sight, turns kept")
            << QList<QPointF>{{-40, 5}, {-30, 1}, {-25, 3}, {-20, 9}, {-10, 4}, {5, 3}}
            << QList<QPointF>{{-40, 5}, {-30, 1}, {-20, 9}, {-10, 4}, {5, 3}};
    }
    void reducerKeepsEachColumnsTurns() {
        QFETCH(QList<QPointF>, points);
        QFETCH(QList<QPointF>, kept);
        ColumnReducer reducer(0.1, 0, 0, 1);
        for (const QPointF& point : points)
            reducer.add(point.x(), point.y());
        QList<QPointF> got;
        for (const QCPGraphData& point : reducer.finish())
            got.append({point.key, point.value});
        QCOMPARE(got, kept);
    }

    void picturesOfEveryReading_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("offChart");
        QTest::addColumn<double>("from"); // in spans of the readings: 0 their first, 1 their last
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("antialiased");
        QTest::addColumn<int>("quantity");
        for (bool antialiased : {false, true}) {
            const char* aa = antialiased ? ", antialiased" : "";
            QTest::addRow("a day%s", aa) << 86400 << 0 << 0.0 << 1.0 << antialiased << 0;
            QTest::addRow("a day of humidity%s", aa)
                << 86400 << 0 << 0.0 << 1.0 << antialiased << 1;
            // 0.04 of a day is 3456 seconds, about four readings to a pixel.
            QTest::addRow("an hour in the middle%s", aa)
                << 86400 << 0 << 0.5 << 0.54 << antialiased << 0;
            QTest::addRow("fewer readings than pixels%s", aa)
                << 300 << 0 << 0.0 << 1.0 << antialiased << 0;
            QTest::addRow("some taken with the chart off%s", aa)
                << 86400 << 7 << 0.1 << 0.9 << antialiased << 0;
            // Seven days across at most 900 pixels is at least 672 seconds a column; the 61 days
            // of the next row make it at least 5856.
            QTest::addRow("hundreds to a column%s", aa)
                << 86400 << 0 << -3.0 << 4.0 << antialiased << 0;
            QTest::addRow("thousands to a column%s", aa)
                << 86400 << 0 << -30.0 << 31.0 << antialiased << 0;
        }
    }
    void picturesOfEveryReading() {
        QFETCH(int, seconds);
        QFETCH(int, offChart);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, antialiased);
        QFETCH(int, quantity);
        ReadingHistory history;
        const Series shown = Day(history, seconds, offChart);
        const QCPRange keys(Start + from * seconds, Start + to * seconds);
        // Wide enough for both quantities, spikes included, so no part of a line is cut off at the
        // top or bottom.
        const QCPRange values(0, 80);

        Plot reduced(antialiased);
        // The plot takes ownership of the graph, so nothing here deletes it. The cast relies on 0
        // being the temperature and 1 the humidity, as in the choice of data for the reference
        // line.
        auto* graph = new ReadingGraph(reduced.plot.xAxis, reduced.plot.yAxis, history,
                                       ChartQuantity(quantity));
        graph->setPen(QPen(Qt::red));
        Plot everyPoint(antialiased);
        QCPGraph* line = everyPoint.plot.addGraph();
        line->setPen(QPen(Qt::red));
        // QCustomPlot would otherwise thin out dense data itself, and the reference would no
        // longer be drawn from every reading.
        line->setAdaptiveSampling(false);
        line->setData(shown.keys, quantity == 0 ? shown.temperatures : shown.humidities, true);

        const QImage expected = everyPoint.picture(keys, values);
        const QImage drawn = reduced.picture(keys, values);
        // One direction finds ink that should not be there, the other finds ink that is missing.
        const int displaced = DisplacedPixels(drawn, expected) + DisplacedPixels(expected, drawn);
        QVERIFY2(displaced <= 12, qPrintable(QStringLiteral("%1 pixels displaced").arg(displaced)));
        // Four points a column, for first, lowest, highest and last, and four for each side out of
        // sight: 3608 at most, against 86400 readings in a day.
        QVERIFY(graph->dataCount() <= 4 * Size.width() + 8);
    }

    // Series of one plot are reduced in one walk through the history; each
    // must get the points it gets drawn alone, whatever the others show.
    void seriesDrawnTogetherGetTheirOwnPoints() {
        ReadingHistory history;
        Day(history, 86400, 7);
        // Temperature appears twice in different units, so points shared by quantity alone would
        // give one of the two series the wrong values.
        const std::vector<std::pair<ChartQuantity, bool>> kinds{
            {ChartQuantity::Temperature, true},
            {ChartQuantity::Humidity, false},
            {ChartQuantity::Temperature, false}};
        Plot together(true);
        std::vector<ReadingGraph*> series;
        for (const auto& [quantity, fahrenheit] : kinds) {
            series.push_back(
                new ReadingGraph(together.plot.xAxis, together.plot.yAxis, history, quantity));
            series.back()->setFahrenheit(fahrenheit);
        }
        const auto points = [](const ReadingGraph& graph) {
            QList<QPointF> got;
            for (auto point = graph.data()->constBegin(); point != graph.data()->constEnd();
                 ++point)
                got.append({point->key, point->value});
            return got;
        };
        const QCPRange values(0, 100);
        // The second range reaches past both ends of the readings. It is drawn on the same plot as
        // the first, so points left over from the earlier range would show up against the fresh
        // plot.
        for (const QCPRange& keys :
             {QCPRange(Start + 20000, Start + 60000), QCPRange(Start - 5000, Start + 90000)}) {
            together.picture(keys, values);
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                Plot alone(true);
                auto* graph =
                    new ReadingGraph(alone.plot.xAxis, alone.plot.yAxis, history, kinds[i].first);
                graph->setFahrenheit(kinds[i].second);
                alone.picture(keys, values);
                // Two empty lists would compare equal and prove nothing.
                QVERIFY(!points(*graph).isEmpty());
                QCOMPARE(points(*series[i]), points(*graph));
            }
        }
    }

    void theMarkIsTheNearestReading() {
        ReadingHistory history;
        const Series shown = Day(history, 86400);
        Plot plot(false);
        auto* graph =
            new ReadingGraph(plot.plot.xAxis, plot.plot.yAxis, history, ChartQuantity::Temperature);
        // An hour across at most 900 pixels puts about four readings in a column, so the nearest
        // reading may be one the drawn line has left out.
        plot.picture(QCPRange(Start + 3600, Start + 7200), QCPRange(10, 40));
        const double tolerance = plot.plot.selectionTolerance();
        const auto pixelOf = [&plot](double key, double value) {
            return QPointF(plot.plot.xAxis->coordToPixel(key),
                           plot.plot.yAxis->coordToPixel(value));
        };
        for (const QPointF pixel : {QPointF(450, 150), QPointF(100, 200), QPointF(850, 40)}) {
            const auto mark = graph->readingNear(pixel);
            QVERIFY(mark);
            QVERIFY(shown.keys.contains(mark->x()));
            QCOMPARE(mark->y(), shown.temperatures.at(shown.keys.indexOf(mark->x())));
            // No reading within reach lies nearer.
            const double distance = QLineF(pixelOf(mark->x(), mark->y()), pixel).length();
            for (int i = 0; i < shown.keys.size(); ++i) {
                const QPointF at = pixelOf(shown.keys[i], shown.temperatures[i]);
                // Reach is measured along the key axis alone. The mark may lie far above or below
                // the pixel, and a reading beyond the tolerance sideways could then be nearer
                // without being wrong.
                if (std::abs(at.x() - pixel.x()) <= tolerance)
                    QVERIFY(QLineF(at, pixel).length() >= distance);
            }
        }
    }
};

// The plots are widgets, which need the full application object this macro creates.
QTEST_MAIN(tst_ReadingGraph)
#include "tst_ReadingGraph.moc"

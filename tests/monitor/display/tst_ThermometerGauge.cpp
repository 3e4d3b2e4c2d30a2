/*
 * The gauge is checked in two ways: its values, peaks and scale are read back through getters, and
 * its drawing is judged by counting pixels of the column colour in an offscreen image. render()
 * and pixelsOf() do this for the drawing tests, at one fixed size so that counts can be compared.
 * Values and peaks are kept as given even off the scale; only the drawing is held to the ends. The
 * last test needs a window on screen, because it counts paint events.
 */
#include "monitor/display/ThermometerGauge.h"

#include <QImage>
#include <QtTest>

#include <functional>

class tst_ThermometerGauge : public QObject {
    Q_OBJECT

private slots:
    void valuePushesPeaksOutwards_data();
    void valuePushesPeaksOutwards();
    void setPeaksPlacesBothMarkers();
    void scaleAndSteps();
    void columnRisesWithValue();
    void valuesOffTheScaleDrawAtItsEnds();
    void degenerateScalesStillPaint_data();
    void degenerateScalesStillPaint();
    void paintedOnlyWhenSomethingMoved();

private:
    static QImage render(ThermometerGauge& gauge);
    static int pixelsOf(const QImage& image, const QColor& color);
};

QImage tst_ThermometerGauge::render(ThermometerGauge& gauge) {
    // The size is set on each call so that two images, or two pixel counts, differ only by what
    // the gauge draws.
    gauge.resize(60, 250);
    QImage image(gauge.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is filled before the widget draws on it;
    // otherwise leftover pixels could be counted or spoil an image comparison.
    image.fill(Qt::white);
    gauge.render(&image);
    return image;
}

int tst_ThermometerGauge::pixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only exact matches count. Pixels blended at a smooth edge are left out, so counts
            // are good for comparing, not for measuring the column.
            count += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

void tst_ThermometerGauge::valuePushesPeaksOutwards_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("peakMinimum");
    QTest::addColumn<double>("peakMaximum");

    // The markers start at 10 and 30 on a scale of 0 ... 60.
    QTest::newRow("inside") << 20.0 << 10.0 << 30.0;
    // Touching a marker does not move it; only a value beyond one does, and then that marker
    // alone.
    QTest::newRow("on the minimum marker") << 10.0 << 10.0 << 30.0;
    QTest::newRow("on the maximum marker") << 30.0 << 10.0 << 30.0;
    QTest::newRow("below") << 9.5 << 9.5 << 30.0;
    QTest::newRow("above") << 30.25 << 10.0 << 30.25;
    // Off the scale the value and the pushed marker keep the real number, -12 here, and the scale
    // stays at 0 to 60. Widening it is left to the caller.
    QTest::newRow("below the scale") << -12.0 << -12.0 << 30.0;
    QTest::newRow("above the scale") << 75.0 << 10.0 << 75.0;
}

void tst_ThermometerGauge::valuePushesPeaksOutwards() {
    QFETCH(double, value);
    QFETCH(double, peakMinimum);
    QFETCH(double, peakMaximum);

    ThermometerGauge gauge;
    gauge.setScale(0, 60);
    // The peaks come before the value, since setPeaks() would otherwise overwrite what the value
    // had pushed.
    gauge.setPeaks(10, 30);
    gauge.setValue(value);

    QCOMPARE(gauge.value(), value);
    QCOMPARE(gauge.peakMinimum(), peakMinimum);
    QCOMPARE(gauge.peakMaximum(), peakMaximum);
    QCOMPARE(gauge.minimum(), 0.0);
    QCOMPARE(gauge.maximum(), 60.0);
}

void tst_ThermometerGauge::setPeaksPlacesBothMarkers() {
    ThermometerGauge gauge;
    gauge.setValue(40);
    gauge.setValue(-5);
    // Places the markers outright, even inwards: they had been spread to -5 and 40. The value
    // stays at -5, now outside its own markers.
    gauge.setPeaks(22.5, 22.5);
    QCOMPARE(gauge.peakMinimum(), 22.5);
    QCOMPARE(gauge.peakMaximum(), 22.5);
    QCOMPARE(gauge.value(), -5.0);

    // Peaks grow from where they were placed, so 23 moves only the maximum and the earlier -5 and
    // 40 do not come back.
    gauge.setValue(23);
    QCOMPARE(gauge.peakMinimum(), 22.5);
    QCOMPARE(gauge.peakMaximum(), 23.0);
}

void tst_ThermometerGauge::scaleAndSteps() {
    ThermometerGauge gauge;
    gauge.setScale(30, 140);
    gauge.setSteps(5, 20);
    QCOMPARE(gauge.minimum(), 30.0);
    QCOMPARE(gauge.maximum(), 140.0);
    QCOMPARE(gauge.smallStep(), 5.0);
    QCOMPARE(gauge.step(), 20.0);

    // Ends given in the wrong order are swapped, so minimum() is never above maximum() here.
    gauge.setScale(60, -5);
    QCOMPARE(gauge.minimum(), -5.0);
    QCOMPARE(gauge.maximum(), 60.0);
}

void tst_ThermometerGauge::columnRisesWithValue() {
    const QColor column(0, 0, 255);
    ThermometerGauge gauge;
    gauge.setCaption(QStringLiteral("Umidità"));
    gauge.setColumnColor(column);
    gauge.setScale(0, 100);
    gauge.setSteps(5, 20);

    // Only the value changes between the two counts, so the extra pixels at 80 come from a taller
    // column.
    gauge.setValue(10);
    const int low = pixelsOf(render(gauge), column);
    gauge.setValue(80);
    const int high = pixelsOf(render(gauge), column);

    QVERIFY2(low > 0, "the bulb and column are drawn in the column colour");
    QVERIFY(high > low);
}

void tst_ThermometerGauge::valuesOffTheScaleDrawAtItsEnds() {
    ThermometerGauge onTheEnds;
    ThermometerGauge beyond;
    for (ThermometerGauge* gauge : {&onTheEnds, &beyond}) {
        gauge->setScale(0, 60);
        gauge->setSteps(2.5, 10);
    }
    onTheEnds.setPeaks(0, 60);
    onTheEnds.setValue(60);
    // Value and markers all lie beyond the ends, at -20 and 90, and must be drawn as if they were
    // at 0 and 60, pixel for pixel.
    beyond.setPeaks(-20, 90);
    beyond.setValue(90);

    QCOMPARE(render(beyond), render(onTheEnds));

    // And the end of the scale is the full column, above a value halfway.
    const QColor column(0, 0, 255);
    ThermometerGauge halfway;
    halfway.setScale(0, 60);
    halfway.setSteps(2.5, 10);
    // The same markers as in onTheEnds, so the two pictures differ by the column alone. Equal
    // images above would also result if no column were drawn at all; this comparison rules that
    // out.
    halfway.setPeaks(0, 60);
    halfway.setValue(30);
    for (ThermometerGauge* gauge : {&onTheEnds, &halfway})
        gauge->setColumnColor(column);
    const int half = pixelsOf(render(halfway), column);
    QVERIFY(half > 0);
    QVERIFY(pixelsOf(render(onTheEnds), column) > half);
}

void tst_ThermometerGauge::degenerateScalesStillPaint_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("smallStep");
    QTest::addColumn<double>("step");

    // With both ends at 20 the span is zero, so placing a value by its share of the span would
    // divide by zero.
    QTest::newRow("empty scale") << 20.0 << 20.0 << 2.5 << 10.0;
    // A loop adding a step of 0 would never reach the end of the scale, and a negative step would
    // walk away from it.
    QTest::newRow("no steps") << 0.0 << 60.0 << 0.0 << 0.0;
    QTest::newRow("negative steps") << 0.0 << 60.0 << -1.0 << -10.0;
    // Taken literally, 60 / 1e-9 would be 60 billion small marks, so the painting would not finish
    // in any useful time.
    QTest::newRow("too fine steps") << 0.0 << 60.0 << 1e-9 << 1e-8;
    QTest::newRow("negative scale") << -39.0 << -20.0 << 0.5 << 5.0;
}

void tst_ThermometerGauge::degenerateScalesStillPaint() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, smallStep);
    QFETCH(double, step);

    const QColor column(200, 0, 0);
    ThermometerGauge gauge;
    gauge.setColumnColor(column);
    gauge.setScale(minimum, maximum);
    gauge.setSteps(smallStep, step);
    // The value sits at the lower end, where the column is shortest, yet some of the column colour
    // must still appear.
    gauge.setValue(minimum);

    QVERIFY(pixelsOf(render(gauge), column) > 0);
}

namespace {

struct PaintCount : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        // The event is passed on, so the gauge still paints while being counted.
        return false;
    }
    int count = 0;
};

} // namespace

// Each reading sets the value, the scale and the peaks again; a gauge on
// screen is painted again only for what changed.
void tst_ThermometerGauge::paintedOnlyWhenSomethingMoved() {
    ThermometerGauge gauge;
    gauge.resize(60, 250);
    gauge.setScale(0, 60);
    gauge.setPeaks(20, 20);
    gauge.setValue(20);
    gauge.show();
    // A window that is not yet exposed gets no paint events, and the negative checks below would
    // then pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    PaintCount paints;
    gauge.installEventFilter(&paints);
    const auto paintedAfter = [&](const std::function<void()>& step) {
        // Repaints are queued, so those still pending from an earlier step are delivered before
        // the count is cleared. The second round delivers what this step asked for. Several
        // requests may merge into one paint, hence the test for more than zero.
        QCoreApplication::processEvents();
        paints.count = 0;
        step();
        QCoreApplication::processEvents();
        return paints.count > 0;
    };

    QVERIFY(!paintedAfter([&] { gauge.setValue(20); }));
    // Reversed ends give the same 0 to 60 once swapped, so the comparison with the old scale has
    // to come after the swap.
    QVERIFY(!paintedAfter([&] { gauge.setScale(60, 0); }));
    QVERIFY(!paintedAfter([&] { gauge.setPeaks(20, 20); }));
    QVERIFY(paintedAfter([&] { gauge.setValue(20.01); }));
    QVERIFY(paintedAfter([&] { gauge.setScale(-5, 60); }));
    QVERIFY(paintedAfter([&] { gauge.setPeaks(19, 21); }));
    // The same value, with peaks since narrowed around another: they widen.
    QVERIFY(paintedAfter([&] { gauge.setPeaks(25, 25); }));
    // Returning early because the value is equal would leave the minimum marker at 25. It has to
    // move down to 20.01, and that needs a repaint.
    QVERIFY(paintedAfter([&] { gauge.setValue(20.01); }));
    QCOMPARE(gauge.peakMinimum(), 20.01);
}

QTEST_MAIN(tst_ThermometerGauge)
#include "tst_ThermometerGauge.moc"

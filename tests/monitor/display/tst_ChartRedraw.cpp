#include "OutOfSight.h"
#include "monitor/display/ChartRedraw.h"

#include <QHash>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace {

// A chart on screen in a window of its own, its own first redraws over.
struct ShownChart {
    ShownChart() {
        QVBoxLayout* layout = new QVBoxLayout(&window);
        layout->addWidget(chart);
        window.resize(400, 300);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        QCoreApplication::processEvents();
    }

    QWidget window;
    QCustomPlot* chart = new QCustomPlot;
    bool exposed = false;
};

// Numbers the window's paints, and tells in which one each watched widget
// was painted.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* window) { window->installEventFilter(this); }
    void watch(QWidget* widget) { widget->installEventFilter(this); }

    int windowPaints = 0;
    QHash<QObject*, QList<int>> paintedIn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            ++windowPaints;
        else if (event->type() == QEvent::Paint)
            paintedIn[watched].append(windowPaints);
        return false;
    }
};

} // namespace

class tst_ChartRedraw : public QObject {
    Q_OBJECT

private slots:
    void pauseGrowsWithTheDrawingTime_data();
    void pauseGrowsWithTheDrawingTime();
    void requestsBeforeTheRedrawMakeOne();
    void aRequestAfterThePauseDrawsAgain();
    void aRequestWaitsOutThePauseOfTheLastRedraw();
    void nothingIsDrawnOutOfSight_data();
    void nothingIsDrawnOutOfSight();
    void aRedrawJoinsThePaintOfTheChangeThatAskedForIt();
};

void tst_ChartRedraw::pauseGrowsWithTheDrawingTime_data() {
    QTest::addColumn<qint64>("drawn");
    QTest::addColumn<qint64>("pause");
    QTest::newRow("quick redraw: frame-rate cap") << qint64(1) << qint64(50);
    QTest::newRow("a week, sampled") << qint64(10) << qint64(120);
    QTest::newRow("a week, every point") << qint64(230) << qint64(2760);
    QTest::newRow("very slow: still moves") << qint64(4000) << qint64(5000);
}

void tst_ChartRedraw::pauseGrowsWithTheDrawingTime() {
    QFETCH(qint64, drawn);
    QFETCH(qint64, pause);
    QCOMPARE(ChartRedraw::PauseAfter(drawn), pause);
}

void tst_ChartRedraw::requestsBeforeTheRedrawMakeOne() {
    ShownChart shown;
    QVERIFY(shown.exposed);
    ChartRedraw redraw(shown.chart);
    QSignalSpy drawn(shown.chart, &QCustomPlot::afterReplot);
    for (int i = 0; i < 5; ++i)
        redraw.request();
    QTRY_COMPARE(drawn.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(drawn.count(), 1);
}

void tst_ChartRedraw::aRequestAfterThePauseDrawsAgain() {
    ShownChart shown;
    QVERIFY(shown.exposed);
    ChartRedraw redraw(shown.chart);
    QSignalSpy drawn(shown.chart, &QCustomPlot::afterReplot);
    redraw.request();
    QTRY_COMPARE(drawn.count(), 1);
    redraw.request();
    QTRY_COMPARE(drawn.count(), 2);
}

void tst_ChartRedraw::aRequestWaitsOutThePauseOfTheLastRedraw() {
    ShownChart shown;
    QVERIFY(shown.exposed);
    qint64 now = 0;
    ChartRedraw redraw(shown.chart, [&now] { return now; });
    // Each redraw takes 100 ms of the stepped clock, so 1200 ms of pause follow.
    connect(shown.chart, &QCustomPlot::beforeReplot, this, [&now] { now += 100; });
    QSignalSpy drawn(shown.chart, &QCustomPlot::afterReplot);
    redraw.request();
    QCOMPARE(redraw.pendingIn(), 0);
    QTRY_COMPARE(drawn.count(), 1);

    now += 200;
    redraw.request();
    QCOMPARE(redraw.pendingIn(), 1000);
    redraw.request();
    QCOMPARE(redraw.pendingIn(), 1000);
    QCOMPARE(drawn.count(), 1);

    // Drawn at once when asked, and then paced from there.
    redraw.drawPending();
    QCOMPARE(drawn.count(), 2);
    QCOMPARE(redraw.pendingIn(), -1);
    redraw.drawPending();
    QCOMPARE(drawn.count(), 2);
    redraw.request();
    QCOMPARE(redraw.pendingIn(), 1200);
}

void tst_ChartRedraw::nothingIsDrawnOutOfSight_data() {
    AddOutOfSightRows();
}

void tst_ChartRedraw::nothingIsDrawnOutOfSight() {
    QFETCH(bool, minimised);
    ShownChart shown;
    QVERIFY(shown.exposed);
    ChartRedraw redraw(shown.chart);
    QSignalSpy drawn(shown.chart, &QCustomPlot::afterReplot);
    const auto leave = [&] { PutOutOfSight(shown.window, minimised); };
    const auto comeBack = [&] { BringBack(shown.window, minimised); };

    // A redraw waiting when the window goes, and requests while it is away.
    redraw.request();
    leave();
    redraw.request();
    redraw.drawPending();
    QCOMPARE(redraw.pendingIn(), -1);
    QCoreApplication::processEvents();
    QCOMPARE(drawn.count(), 0);

    // One redraw, at once, when it is back; then paced as before.
    comeBack();
    QTRY_COMPARE(drawn.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(drawn.count(), 1);
    redraw.request();
    QTRY_COMPARE(drawn.count(), 2);

    // Nothing asked for while away: nothing owed.
    leave();
    comeBack();
    QCoreApplication::processEvents();
    QCOMPARE(drawn.count(), 2);
}

// A reading changes a label and asks for a redraw: both reach the screen in
// one paint of the window, not the chart in a paint and a flush of its own.
void tst_ChartRedraw::aRedrawJoinsThePaintOfTheChangeThatAskedForIt() {
    ShownChart shown;
    QVERIFY(shown.exposed);
    auto* label = new QLabel(QStringLiteral("21.50"));
    shown.window.layout()->addWidget(label);
    QTRY_VERIFY(label->isVisible());
    QCoreApplication::processEvents();
    ChartRedraw redraw(shown.chart);
    PaintLog log(&shown.window);
    log.watch(shown.chart);
    log.watch(label);

    label->setText(QStringLiteral("21.51"));
    redraw.request();
    QTRY_VERIFY(!log.paintedIn.value(shown.chart).isEmpty());
    QTRY_VERIFY(!log.paintedIn.value(label).isEmpty());

    QCOMPARE(log.paintedIn.value(shown.chart), log.paintedIn.value(label));
    QCOMPARE(log.paintedIn.value(label).size(), 1);
}

QTEST_MAIN(tst_ChartRedraw)
#include "tst_ChartRedraw.moc"

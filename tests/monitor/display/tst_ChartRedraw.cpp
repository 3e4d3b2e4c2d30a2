#include "monitor/display/ChartRedraw.h"

#include <QSignalSpy>
#include <QTest>
#include <qcustomplot.h>

class tst_ChartRedraw : public QObject {
    Q_OBJECT

private slots:
    void pauseGrowsWithTheDrawingTime_data();
    void pauseGrowsWithTheDrawingTime();
    void requestsBeforeTheRedrawMakeOne();
    void aRequestAfterThePauseDrawsAgain();
    void aRequestWaitsOutThePauseOfTheLastRedraw();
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
    QCustomPlot chart;
    ChartRedraw redraw(&chart);
    // The chart's own first redraw is not ours.
    QCoreApplication::processEvents();
    QSignalSpy drawn(&chart, &QCustomPlot::afterReplot);
    for (int i = 0; i < 5; ++i)
        redraw.request();
    QTRY_COMPARE(drawn.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(drawn.count(), 1);
}

void tst_ChartRedraw::aRequestAfterThePauseDrawsAgain() {
    QCustomPlot chart;
    ChartRedraw redraw(&chart);
    // The chart's own first redraw is not ours.
    QCoreApplication::processEvents();
    QSignalSpy drawn(&chart, &QCustomPlot::afterReplot);
    redraw.request();
    QTRY_COMPARE(drawn.count(), 1);
    redraw.request();
    QTRY_COMPARE(drawn.count(), 2);
}

void tst_ChartRedraw::aRequestWaitsOutThePauseOfTheLastRedraw() {
    QCustomPlot chart;
    QCoreApplication::processEvents();
    qint64 now = 0;
    ChartRedraw redraw(&chart, [&now] { return now; });
    // Each redraw takes 100 ms of the stepped clock, so 1200 ms of pause follow.
    connect(&chart, &QCustomPlot::beforeReplot, this, [&now] { now += 100; });
    QSignalSpy drawn(&chart, &QCustomPlot::afterReplot);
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

QTEST_MAIN(tst_ChartRedraw)
#include "tst_ChartRedraw.moc"

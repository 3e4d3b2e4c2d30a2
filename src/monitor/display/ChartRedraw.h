#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QCustomPlot;

// Paces the chart's redraws that follow new data and the clock, so that the
// readings never wait for the chart: requests coalesce, and after each redraw
// the next one waits twelve times as long as that redraw took. With a week of
// points drawn one by one the chart then takes a small share of the window's
// time instead of all of it; with little data it follows every reading.
// Redraws asked for by the user (toggles, colours, limits) do not come here.
class ChartRedraw : public QObject {
    Q_OBJECT

public:
    explicit ChartRedraw(QCustomPlot* chart);

    void request();

    // The pause after a redraw that took this long.
    static qint64 PauseAfter(qint64 drawMilliseconds);

private:
    void draw();

    QCustomPlot* chart_;
    QTimer timer_;
    QElapsedTimer sinceLastDraw_;
    qint64 pause_ = 0;
};

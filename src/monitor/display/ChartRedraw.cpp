#include "ChartRedraw.h"

#include <qcustomplot.h>

#include <algorithm>

namespace {

// A frame rate no eye follows on a chart that moves once a second.
constexpr qint64 ShortestPause = 50;
// Drawing takes at most about one part in (1 + this) of the window's time.
constexpr qint64 PausePerDrawTime = 12;
// However slow a redraw, the chart still moves now and then.
constexpr qint64 LongestPause = 5000;

} // namespace

ChartRedraw::ChartRedraw(QCustomPlot* chart)
    : QObject(chart)
    , chart_(chart) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ChartRedraw::draw);
}

qint64 ChartRedraw::PauseAfter(qint64 drawMilliseconds) {
    return std::clamp(drawMilliseconds * PausePerDrawTime, ShortestPause, LongestPause);
}

void ChartRedraw::request() {
    if (timer_.isActive())
        return;
    const qint64 waited = sinceLastDraw_.isValid() ? sinceLastDraw_.elapsed() : pause_;
    timer_.start(int(std::max<qint64>(0, pause_ - waited)));
}

void ChartRedraw::draw() {
    QElapsedTimer drawing;
    drawing.start();
    chart_->replot(QCustomPlot::rpImmediateRefresh);
    pause_ = PauseAfter(drawing.elapsed());
    sinceLastDraw_.start();
}

#include "ChartRedraw.h"

#include <qcustomplot.h>

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

// A frame rate no eye follows on a chart that moves once a second.
constexpr qint64 ShortestPause = 50;
// Drawing takes at most about one part in (1 + this) of the window's time.
constexpr qint64 PausePerDrawTime = 12;
// However slow a redraw, the chart still moves now and then.
constexpr qint64 LongestPause = 5000;

} // namespace

ChartRedraw::ChartRedraw(QCustomPlot* chart, std::function<qint64()> nowMs)
    : QObject(chart)
    , chart_(chart)
    , nowMs_(nowMs ? std::move(nowMs) : [] {
        static const QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return clock.elapsed();
    })
    , seen_(chart->isVisible()) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ChartRedraw::draw);
    chart->installEventFilter(this);
}

qint64 ChartRedraw::PauseAfter(qint64 drawMilliseconds) {
    return std::clamp(drawMilliseconds * PausePerDrawTime, ShortestPause, LongestPause);
}

int ChartRedraw::pendingIn() const {
    if (posted_)
        return 0;
    return timer_.isActive() ? timer_.interval() : -1;
}

void ChartRedraw::request() {
    if (!seen_) {
        owed_ = true;
        return;
    }
    if (isPending())
        return;
    const qint64 waited = lastDrawn_ ? nowMs_() - *lastDrawn_ : pause_;
    const qint64 wait = pause_ - waited;
    if (wait > 0) {
        timer_.start(int(wait));
        return;
    }
    posted_ = true;
    QMetaObject::invokeMethod(this, &ChartRedraw::drawPosted, Qt::QueuedConnection);
}

void ChartRedraw::drawPending() {
    if (!isPending())
        return;
    cancel();
    draw();
}

void ChartRedraw::cancel() {
    timer_.stop();
    posted_ = false;
}

void ChartRedraw::drawPosted() {
    if (std::exchange(posted_, false))
        draw();
}

// A minimised window's widgets get spontaneous hide and show events while
// staying visible to isVisible(); a hidden one's get plain ones.
bool ChartRedraw::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        seen_ = false;
        owed_ = owed_ || isPending();
        cancel();
    } else if (event->type() == QEvent::Show) {
        seen_ = true;
        // After the show has run its course, so that the chart has its size.
        if (std::exchange(owed_, false))
            timer_.start(0);
    }
    return QObject::eventFilter(watched, event);
}

void ChartRedraw::draw() {
    const qint64 started = nowMs_();
    chart_->replot(QCustomPlot::rpImmediateRefresh);
    const qint64 ended = nowMs_();
    pause_ = PauseAfter(ended - started);
    lastDrawn_ = ended;
}

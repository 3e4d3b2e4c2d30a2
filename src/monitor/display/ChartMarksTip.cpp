/*
 * Each mouse move stores the position and restarts a single-shot timer; when that runs out, the
 * tip is worked out for the last stored position. The text is looked up only then, not on every
 * move.
 */
#include "ChartMarksTip.h"

#include "ChartTexts.h"
#include "ReadingGraph.h"

#include <QToolTip>

#include <qcustomplot.h>

ChartMarksTip::ChartMarksTip(QCustomPlot* chart, std::vector<ReadingGraph*> series)
    : QObject(chart)
    , chart_(chart)
    , series_(std::move(series)) {
    delay_.setSingleShot(true);
    delay_.setInterval(DelayMs);
    chart_->setMouseTracking(true);
    connect(chart_, &QCustomPlot::mouseMove, this, &ChartMarksTip::mouseMoved);
    connect(&delay_, &QTimer::timeout, this, &ChartMarksTip::showTip);
}

QString ChartMarksTip::textAt(const QPointF& pos) const {
    QString text;
    // Starts at the chart's selection tolerance and shrinks with each hit, so the closest line
    // wins; at equal distances the later series does.
    double nearest = chart_->selectionTolerance();
    for (ReadingGraph* series : series_) {
        if (!series->visible())
            continue;
        // The distance to the line as drawn; the mark is the reading nearest.
        const double distance = series->selectTest(pos, false);
        // A negative distance means the line was not hit at all.
        if (distance < 0 || distance > nearest)
            continue;
        if (const auto mark = series->readingNear(pos)) {
            text = MarkTipText(mark->x(), mark->y());
            nearest = distance;
        }
    }
    return text;
}

void ChartMarksTip::mouseMoved(QMouseEvent* event) {
    pos_ = event->position().toPoint();
    // Starting a running timer begins its delay anew, so a moving mouse keeps putting the tip off.
    delay_.start();
}

void ChartMarksTip::showTip() {
    const QString text = textAt(pos_);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(chart_->mapToGlobal(pos_), text, chart_);
}

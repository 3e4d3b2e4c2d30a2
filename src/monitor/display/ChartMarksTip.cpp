#include "ChartMarksTip.h"

#include "ChartTexts.h"

#include <QToolTip>

#include <qcustomplot.h>

ChartMarksTip::ChartMarksTip(QCustomPlot* chart)
    : QObject(chart)
    , chart_(chart) {
    delay_.setSingleShot(true);
    delay_.setInterval(DelayMs);
    chart_->setMouseTracking(true);
    connect(chart_, &QCustomPlot::mouseMove, this, &ChartMarksTip::mouseMoved);
    connect(&delay_, &QTimer::timeout, this, &ChartMarksTip::showTip);
}

QString ChartMarksTip::textAt(const QPointF& pos) const {
    QString text;
    double nearest = chart_->selectionTolerance();
    for (int i = 0; i < chart_->graphCount(); ++i) {
        QCPGraph* series = chart_->graph(i);
        if (!series->visible() || series->data()->isEmpty())
            continue;
        QVariant details;
        const double distance = series->selectTest(pos, false, &details);
        if (distance < 0 || distance > nearest)
            continue;
        const int index = details.value<QCPDataSelection>().dataRange().begin();
        const auto point = series->data()->at(index);
        text = MarkTipText(point->key, point->value);
        nearest = distance;
    }
    return text;
}

void ChartMarksTip::mouseMoved(QMouseEvent* event) {
    pos_ = event->position().toPoint();
    delay_.start();
}

void ChartMarksTip::showTip() {
    const QString text = textAt(pos_);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(chart_->mapToGlobal(pos_), text, chart_);
}

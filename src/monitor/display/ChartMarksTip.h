#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QCustomPlot;
class QMouseEvent;

// A tool tip with the date, time and value of the point under the mouse,
// shown once the mouse has rested for a moment.
class ChartMarksTip : public QObject {
    Q_OBJECT

public:
    static constexpr int DelayMs = 100;

    explicit ChartMarksTip(QCustomPlot* chart);

    // Empty when no point of a shown series lies within reach of `pos`.
    QString textAt(const QPointF& pos) const;

private:
    void mouseMoved(QMouseEvent* event);
    void showTip();

    QCustomPlot* chart_;
    QTimer delay_;
    QPoint pos_;
};

#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <vector>

class QCustomPlot;
class QMouseEvent;
class ReadingGraph;

// A tool tip with the date, time and value of the reading under the mouse,
// shown once the mouse has rested for a moment.
class ChartMarksTip : public QObject {
    Q_OBJECT

public:
    static constexpr int DelayMs = 100;

    ChartMarksTip(QCustomPlot* chart, std::vector<ReadingGraph*> series);

    // Empty when no line of a shown series passes within reach of `pos`.
    QString textAt(const QPointF& pos) const;

private:
    void mouseMoved(QMouseEvent* event);
    void showTip();

    QCustomPlot* chart_;
    std::vector<ReadingGraph*> series_;
    QTimer delay_;
    QPoint pos_;
};

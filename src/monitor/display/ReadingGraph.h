#pragma once

#include <QPointF>

#include "ReadingHistory.h"

#include <optional>
#include <utility>
#include <vector>

#include <qcustomplot.h>

// A series of the history chart drawn from the reading history. Each draw
// takes the history's chart readings within reach of the key axis, reduced
// per pixel column of the painter to the points a line through all of them
// turns at, so that a month costs about what a few hours do; with adaptive
// sampling on, the graph then skips those its own pixels hide as well.
// Temperatures are shown in the unit last set. The series of one plot drawn
// from one history along one key axis are reduced in one walk through it:
// the first drawn hands the others their points.
class ReadingGraph : public QCPGraph {
    Q_OBJECT

public:
    ReadingGraph(QCPAxis* keyAxis, QCPAxis* valueAxis, const ReadingHistory& history,
                 ChartQuantity quantity);

    void setFahrenheit(bool fahrenheit) { fahrenheit_ = fahrenheit; }
    bool hasReadings() const;
    // The reading closest to a pixel position among those within the
    // selection tolerance in keys and their neighbours, as key and value.
    std::optional<QPointF> readingNear(const QPointF& pixel) const;

    QCPRange getKeyRange(bool& foundRange,
                         QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    // What a draw's points follow from: the keys in view and their pixels on
    // a device of so many pixels to one, the chart's readings and the unit.
    struct Reach {
        QCPRange keys;
        double lowerPixel = 0;
        double upperPixel = 0;
        double devicePixelsPerPixel = 1;
        qint64 chartBegin = 0;
        qint64 end = 0;
        bool fahrenheit = false;
        bool operator==(const Reach&) const = default;
    };

    double valueOf(const ChartPoint& point) const;
    // A value of the quantity, in °C or percent, as the chart shows it.
    double shown(double value) const;
    Reach reachOf(double devicePixelsPerPixel) const;
    // This series and the others drawn alike, this one first.
    std::vector<ReadingGraph*> drawnAlike();
    void reduceAlike(double devicePixelsPerPixel);
    QCPRange scannedRange(bool& foundRange, bool keys, QCP::SignDomain inSignDomain,
                          const QCPRange& inKeyRange) const;

    const ReadingHistory& history_;
    ChartQuantity quantity_;
    bool fahrenheit_ = false;
    // The points another series of the plot reduced for this one, and for
    // what reach.
    std::optional<std::pair<Reach, QVector<QCPGraphData>>> handed_;
};

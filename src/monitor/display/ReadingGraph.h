#pragma once

#include <QPointF>

#include "ReadingHistory.h"

#include <optional>

#include <qcustomplot.h>

// A series of the history chart drawn from the reading history. Each draw
// takes the history's chart readings within reach of the key axis, reduced
// per pixel column of the painter to the points a line through all of them
// turns at, so that a month costs about what a few hours do; with adaptive
// sampling on, the graph then skips those its own pixels hide as well.
// Temperatures are shown in the unit last set.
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
    double valueOf(const ChartPoint& point) const;
    // A value of the quantity, in °C or percent, as the chart shows it.
    double shown(double value) const;
    QVector<QCPGraphData> columnPoints(double devicePixelsPerPixel) const;
    QCPRange scannedRange(bool& foundRange, bool keys, QCP::SignDomain inSignDomain,
                          const QCPRange& inKeyRange) const;

    const ReadingHistory& history_;
    ChartQuantity quantity_;
    bool fahrenheit_ = false;
};

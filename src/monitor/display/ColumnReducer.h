#pragma once

#include <QVector>

#include <qcustomplot.h>

// Reduces a line through many points to the few it turns at per pixel
// column: the first, the lowest, the highest and the last point of each
// column, in the order they came. Drawn as a line they cover the same pixels
// as the line through every point, whose part within a column runs from its
// first point to its last and nowhere beyond its extremes.
class ColumnReducer {
public:
    // `pixelsPerKey` and `pixelAtZero` place a key on the device's pixels;
    // points left of column `leftmost` or right of `rightmost` share one
    // column on each side, where no line between them can be seen.
    ColumnReducer(double pixelsPerKey, double pixelAtZero, double leftmost, double rightmost);

    double columnOf(double key) const;
    void add(double key, double value);
    // The points kept, the open column included.
    QVector<QCPGraphData> finish();

private:
    struct Seen {
        double key = 0;
        double value = 0;
        qint64 order = 0;
    };

    double placed(double key) const;
    void open(double column);
    void closeColumn();
    void keep(const Seen& point);

    double pixelsPerKey_;
    double pixelAtZero_;
    double leftmost_;
    double rightmost_;
    qint64 added_ = 0;
    double column_ = 0;
    // Keys in [openLow_, openHigh_] are surely in the open column.
    double openLow_ = 1;
    double openHigh_ = 0;
    Seen first_, lowest_, highest_, last_;
    qint64 lastKept_ = -1;
    QVector<QCPGraphData> kept_;
};

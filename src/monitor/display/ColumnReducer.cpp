#include "ColumnReducer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

ColumnReducer::ColumnReducer(double pixelsPerKey, double pixelAtZero, double leftmost,
                             double rightmost)
    : pixelsPerKey_(pixelsPerKey)
    , pixelAtZero_(pixelAtZero)
    , leftmost_(std::min(leftmost, rightmost))
    , rightmost_(std::max(leftmost, rightmost)) {}

double ColumnReducer::columnOf(double key) const {
    return key >= openLow_ && key <= openHigh_ ? column_ : placed(key);
}

double ColumnReducer::placed(double key) const {
    return std::clamp(std::floor(key * pixelsPerKey_ + pixelAtZero_), leftmost_ - 1,
                      rightmost_ + 1);
}

// Most points fall in the column open before them, so its keys are found
// once: from its edges, each moved by the least step until the column's own
// rounding confirms it, which holds for every key between as the rounding
// never runs backwards. The rare column whose edges are not confirmed at
// once leaves every key to the rounding.
void ColumnReducer::open(double column) {
    column_ = column;
    openLow_ = 1;
    openHigh_ = 0;
    if (!(pixelsPerKey_ > 0))
        return;
    const double infinity = std::numeric_limits<double>::infinity();
    double low = column <= leftmost_ - 1 ? -infinity : (column - pixelAtZero_) / pixelsPerKey_;
    double high = column >= rightmost_ + 1 ? infinity : (column + 1 - pixelAtZero_) / pixelsPerKey_;
    for (int step = 0; step < 4 && std::isfinite(low) && placed(low) != column; ++step)
        low = std::nextafter(low, infinity);
    for (int step = 0; step < 4 && std::isfinite(high) && placed(high) != column; ++step)
        high = std::nextafter(high, -infinity);
    if ((std::isfinite(low) && placed(low) != column) ||
        (std::isfinite(high) && placed(high) != column))
        return;
    openLow_ = low;
    openHigh_ = high;
}

void ColumnReducer::add(double key, double value) {
    const double column = columnOf(key);
    const Seen point{key, value, added_++};
    if (point.order == 0 || column != column_) {
        if (point.order != 0)
            closeColumn();
        open(column);
        first_ = lowest_ = highest_ = point;
    } else if (value < lowest_.value) {
        lowest_ = point;
    } else if (value > highest_.value) {
        highest_ = point;
    }
    last_ = point;
}

QVector<QCPGraphData> ColumnReducer::finish() {
    if (added_ > 0)
        closeColumn();
    added_ = 0;
    lastKept_ = -1;
    openLow_ = 1;
    openHigh_ = 0;
    return std::exchange(kept_, {});
}

void ColumnReducer::closeColumn() {
    const bool lowFirst = lowest_.order < highest_.order;
    keep(first_);
    keep(lowFirst ? lowest_ : highest_);
    keep(lowFirst ? highest_ : lowest_);
    keep(last_);
}

// Each point once, even when it is more than one of the four.
void ColumnReducer::keep(const Seen& point) {
    if (point.order <= lastKept_)
        return;
    kept_.append(QCPGraphData(point.key, point.value));
    lastKept_ = point.order;
}

#include "ColumnReducer.h"

#include <algorithm>
#include <cmath>
#include <utility>

ColumnReducer::ColumnReducer(double pixelsPerKey, double pixelAtZero, double leftmost,
                             double rightmost)
    : pixelsPerKey_(pixelsPerKey)
    , pixelAtZero_(pixelAtZero)
    , leftmost_(std::min(leftmost, rightmost))
    , rightmost_(std::max(leftmost, rightmost)) {}

double ColumnReducer::columnOf(double key) const {
    return std::clamp(std::floor(key * pixelsPerKey_ + pixelAtZero_), leftmost_ - 1,
                      rightmost_ + 1);
}

void ColumnReducer::add(double key, double value) {
    const double column = columnOf(key);
    const Seen point{key, value, added_++};
    if (point.order == 0 || column != column_) {
        if (point.order != 0)
            closeColumn();
        column_ = column;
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

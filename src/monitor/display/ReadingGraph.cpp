/*
 * Draws one quantity of the history as a line and answers range and nearest-reading queries about
 * it. A draw first checks whether the points handed to it still match the axis, device scale,
 * readings and unit; if not, it reduces the history for itself and its visible siblings at once.
 * Each series uses up its points in its own draw. The queries go to the history itself, because
 * the graph's data container holds only the reduced points of the last draw.
 */
#include "ReadingGraph.h"

#include "ColumnReducer.h"
#include "ReadingHistory.h"
#include "monitor/sensor/Reading.h"

#include <cmath>

namespace {

// Only keys count here, and a block that just touches either edge is still inside.
bool Outside(const ChartBlock& block, double lower, double upper) {
    return block.highest.key < lower || block.lowest.key > upper;
}

} // namespace

ReadingGraph::ReadingGraph(QCPAxis* keyAxis, QCPAxis* valueAxis, const ReadingHistory& history,
                           ChartQuantity quantity)
    : QCPGraph(keyAxis, valueAxis)
    , history_(history)
    , quantity_(quantity) {}

double ReadingGraph::valueOf(const ChartPoint& point) const {
    return shown(quantity_ == ChartQuantity::Humidity ? point.humidity : point.temperatureC);
}

double ReadingGraph::shown(double value) const {
    return quantity_ == ChartQuantity::Temperature && fahrenheit_ ? ToFahrenheit(value) : value;
}

bool ReadingGraph::hasReadings() const {
    return history_.chartBounds().has_value();
}

void ReadingGraph::draw(QCPPainter* painter) {
    // The painter's horizontal scale, for example 2 on a high-density screen, so that columns are
    // those of the device; a scale of zero falls back to 1.
    const double scale = std::abs(painter->deviceTransform().m11());
    const double devicePixelsPerPixel = scale > 0 ? scale : 1;
    if (!handed_ || handed_->first != reachOf(devicePixelsPerPixel))
        reduceAlike(devicePixelsPerPixel);
    // Taking the points empties handed_, so they serve one draw. It is filled by now, since
    // reduceAlike also hands points to the series that calls it.
    mDataContainer->set(std::exchange(handed_, std::nullopt)->second);
    QCPGraph::draw(painter);
}

// The key axis is linear: a key's pixel is a straight function of it.
ReadingGraph::Reach ReadingGraph::reachOf(double devicePixelsPerPixel) const {
    // The two history indices stand for the readings: an append moves the end and a chart clear
    // moves the beginning, so either makes points reduced earlier stale.
    const QCPRange keys = mKeyAxis->range();
    return {keys,
            mKeyAxis->coordToPixel(keys.lower),
            mKeyAxis->coordToPixel(keys.upper),
            devicePixelsPerPixel,
            history_.chartBegin(),
            history_.end(),
            fahrenheit_};
}

// Hidden series are left out, as they would not be drawn and their points would go unused.
std::vector<ReadingGraph*> ReadingGraph::drawnAlike() {
    std::vector<ReadingGraph*> alike{this};
    for (int i = 0; i < mParentPlot->plottableCount(); ++i) {
        auto* other = qobject_cast<ReadingGraph*>(mParentPlot->plottable(i));
        if (other && other != this && &other->history_ == &history_ &&
            other->mKeyAxis == mKeyAxis && other->realVisibility())
            alike.push_back(other);
    }
    return alike;
}

// Each series gets the points its own walk would give: the walk's choice of
// readings depends on their keys alone.
void ReadingGraph::reduceAlike(double devicePixelsPerPixel) {
    const std::vector<ReadingGraph*> alike = drawnAlike();
    const Reach reach = reachOf(devicePixelsPerPixel);
    const QCPRange& keys = reach.keys;
    // Keys 100 to 200 over pixels 50 to 250 give 2 pixels per key. At 2 device pixels per pixel
    // the reducer gets a scale of 4 and an offset of (50 - 200) * 2 = -300, so key 100 falls at
    // 100 and key 200 at 500, the first and last columns.
    const double perKey = (reach.upperPixel - reach.lowerPixel) / keys.size();
    const double right = reach.lowerPixel + perKey * keys.size();
    const ColumnReducer reducer(perKey * devicePixelsPerPixel,
                                (reach.lowerPixel - keys.lower * perKey) * devicePixelsPerPixel,
                                std::floor(reach.lowerPixel * devicePixelsPerPixel),
                                std::floor(right * devicePixelsPerPixel));
    std::vector<ColumnReducer> reducers(alike.size(), reducer);
    // The history names the quantity of each turn, as temperature and humidity may turn at
    // different readings; only the series showing that quantity take it, in their own unit.
    const auto add = [&alike, &reducers](ChartQuantity quantity, double key, double value) {
        for (std::size_t i = 0; i < alike.size(); ++i) {
            if (alike[i]->quantity_ == quantity)
                reducers[i].add(key, alike[i]->shown(value));
        }
    };
    const auto addPoint = [&alike, &reducers](const ChartPoint& point) {
        for (std::size_t i = 0; i < alike.size(); ++i)
            reducers[i].add(point.key, alike[i]->valueOf(point));
    };
    // All reducers are copies of one, so the first can tell the columns for every series.
    const ColumnReducer& columns = reducers.front();
    const auto sameColumn = [&columns](double firstKey, double lastKey) {
        return columns.columnOf(firstKey) == columns.columnOf(lastKey);
    };
    for (const ChartBlock& block : history_.chartBlocks()) {
        if (!Outside(block, keys.lower, keys.upper)) {
            history_.forEachChartTurn(block.begin, block.end, sameColumn, add);
            continue;
        }
        // Of a block out of sight only its ends can draw a line into view.
        addPoint(history_.chartPoint(block.first));
        // A block with a single chart reading must not add it twice.
        if (block.last != block.first)
            addPoint(history_.chartPoint(block.last));
    }
    // The reach is worked out for each series anew because their units may differ, and a draw
    // compares it with its own.
    for (std::size_t i = 0; i < alike.size(); ++i)
        alike[i]->handed_.emplace(alike[i]->reachOf(devicePixelsPerPixel), reducers[i].finish());
}

// The tolerance only narrows the keys to search; the winner is the reading with the least distance
// in pixels, across both axes. The nearest neighbour on either side competes too, so a position
// between two sparse readings still finds one, and the result is empty only when the chart has no
// readings.
std::optional<QPointF> ReadingGraph::readingNear(const QPointF& pixel) const {
    const double tolerance = mParentPlot->selectionTolerance();
    double lower = 0, upper = 0, unused = 0;
    pixelsToCoords(pixel - QPointF(tolerance, tolerance), lower, unused);
    pixelsToCoords(pixel + QPointF(tolerance, tolerance), upper, unused);
    // On a reversed key axis the left pixel has the higher key.
    if (lower > upper)
        std::swap(lower, upper);

    std::optional<QPointF> nearest;
    double nearestDistance = 0;
    const auto consider = [&](const ChartPoint& point) {
        const QPointF mark(point.key, valueOf(point));
        const double distance =
            QCPVector2D(coordsToPixels(mark.x(), mark.y()) - pixel).lengthSquared();
        if (!nearest || distance < nearestDistance) {
            nearest = mark;
            nearestDistance = distance;
        }
    };
    // With bounds 100 to 110 and keys 90, 95, 104, 120 and 130, the reading at 104 is considered
    // at once, before ends as 95 because later ones replace it, and after stays at 120 because the
    // first one is kept.
    std::optional<ChartPoint> before, after;
    const auto sort = [&](const ChartPoint& point) {
        if (point.key < lower)
            before = point;
        else if (point.key > upper)
            after = after ? after : point;
        else
            consider(point);
    };
    // A block wholly to one side can only offer the reading at its near end, so its other readings
    // need not be visited.
    for (const ChartBlock& block : history_.chartBlocks()) {
        if (block.highest.key < lower)
            sort(history_.chartPoint(block.last));
        else if (block.lowest.key > upper)
            sort(history_.chartPoint(block.first));
        else
            history_.forEachChartPoint(block.begin, block.end, sort);
    }
    for (const auto& neighbour : {before, after}) {
        if (neighbour)
            consider(*neighbour);
    }
    return nearest;
}

QCPRange ReadingGraph::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
    if (inSignDomain != QCP::sdBoth)
        return scannedRange(foundRange, true, inSignDomain, QCPRange());
    const std::optional<ChartBlock>& bounds = history_.chartBounds();
    foundRange = bounds.has_value();
    return foundRange ? QCPRange(bounds->lowest.key, bounds->highest.key) : QCPRange();
}

QCPRange ReadingGraph::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                     const QCPRange& inKeyRange) const {
    // A default key range means no limit on the keys, so the bounds kept by the history answer at
    // once.
    if (inSignDomain != QCP::sdBoth || inKeyRange != QCPRange())
        return scannedRange(foundRange, false, inSignDomain, inKeyRange);
    const std::optional<ChartBlock>& bounds = history_.chartBounds();
    foundRange = bounds.has_value();
    // The lowest and highest points hold the extremes of each field separately, and converting to
    // Fahrenheit keeps their order, so converting the two ends is enough.
    return foundRange ? QCPRange(valueOf(bounds->lowest), valueOf(bounds->highest)) : QCPRange();
}

// Ranges of one sign or of part of the keys are asked for seldom enough to
// be counted reading by reading.
QCPRange ReadingGraph::scannedRange(bool& foundRange, bool keys, QCP::SignDomain inSignDomain,
                                    const QCPRange& inKeyRange) const {
    QCPRange range;
    foundRange = false;
    const bool someKeys = inKeyRange != QCPRange();
    history_.forEachChartPoint(history_.chartBegin(), history_.end(), [&](const ChartPoint& point) {
        if (someKeys && !inKeyRange.contains(point.key))
            return;
        const double value = keys ? point.key : valueOf(point);
        // Zero belongs to neither sign.
        if ((inSignDomain == QCP::sdPositive && value <= 0) ||
            (inSignDomain == QCP::sdNegative && value >= 0))
            return;
        // The first value sets both ends. Widening the default range instead would pull zero in:
        // 21 and 23 would give 0 to 23.
        range = foundRange ? QCPRange(std::min(range.lower, value), std::max(range.upper, value))
                           : QCPRange(value, value);
        foundRange = true;
    });
    return range;
}

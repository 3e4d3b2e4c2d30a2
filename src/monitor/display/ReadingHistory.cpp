/*
 * Keeps readings in blocks of fixed length and derives memo lines and chart points from them on
 * demand. A reading goes into the open block as hundredths, or into a side map as exact values
 * when hundredths cannot give it back; a full block is packed when the next one starts and is read
 * through a cache from then on. The memo and the chart are two starting indices into the same run
 * of readings, so clearing one moves its start to the end and frees only blocks the other does not
 * need. Indices keep counting through clears and are not reused.
 */
#include "ReadingHistory.h"

#include "UnpackedBlocks.h"
#include "WallClockText.h"
#include "monitor/sensor/Reading.h"
#include "monitor/sensor/SensorReading.h"

#include <cmath>
#include <limits>

namespace {

// These limits, -39 to 127 °C and up to 100 %, bound the tables of ready texts: 16601 entries for
// each temperature unit and 10001 for humidity. Values beyond them are still stored, but their
// text is made each time.
constexpr int LowestHundredthsC = -3900;
constexpr int HighestHundredthsC = 12700;
constexpr int HighestHumidityHundredths = 10000;
constexpr char Separator[] = "; ";

// Any other unit text counts as Celsius.
bool IsFahrenheit(const SensorReading& reading) {
    return reading.values.UnitaTemp == QStringLiteral("°F");
}

// The hundredths a value was derived from, when they give it back exactly.
std::optional<qint16> TemperatureHundredths(double value, bool fahrenheit) {
    const double celsius = fahrenheit ? ConvertTemperature(value, false) : value;
    // The limit keeps the hundredths within 16 bits, as 300 gives 30000 of at most 32767, and NaN
    // and infinities are refused before rounding.
    if (!std::isfinite(celsius) || std::abs(celsius) > 300)
        return std::nullopt;
    const auto hundredths = static_cast<qint16>(std::lround(celsius * 100));
    const double derived = hundredths / 100.0;
    // The comparison is meant to be exact: 21.37 becomes 2137 and comes back the same, while
    // 21.375 becomes 2138, comes back as 21.38 and is refused, so the reading is kept whole.
    if ((fahrenheit ? ToFahrenheit(derived) : derived) != value)
        return std::nullopt;
    return hundredths;
}

std::optional<quint16> HumidityHundredths(double value) {
    // Written as a negation so that NaN is refused too; 600 gives 60000, which fits 16 unsigned
    // bits.
    if (!(value >= 0 && value <= 600))
        return std::nullopt;
    const auto hundredths = static_cast<quint16>(std::lround(value * 100));
    if (hundredths / 100.0 != value)
        return std::nullopt;
    return hundredths;
}

// Each field is widened on its own, so the lowest and highest points need not be actual readings.
void Widen(ChartBlock& bounds, const ChartPoint& point) {
    bounds.lowest.key = std::min(bounds.lowest.key, point.key);
    bounds.lowest.temperatureC = std::min(bounds.lowest.temperatureC, point.temperatureC);
    bounds.lowest.humidity = std::min(bounds.lowest.humidity, point.humidity);
    bounds.highest.key = std::max(bounds.highest.key, point.key);
    bounds.highest.temperatureC = std::max(bounds.highest.temperatureC, point.temperatureC);
    bounds.highest.humidity = std::max(bounds.highest.humidity, point.humidity);
}

} // namespace

ReadingHistory::ReadingHistory(QObject* parent)
    : QObject(parent)
    , unpacked_(std::make_unique<UnpackedBlocks>()) {}

// Defined here, where UnpackedBlocks is a complete type and can be deleted.
ReadingHistory::~ReadingHistory() = default;

void ReadingHistory::append(const SensorReading& reading, bool onChart) {
    const qint64 index = end_;
    const qint64 msecs = reading.at.toMSecsSinceEpoch();
    Block& block = blockFor(index, msecs);
    const bool fahrenheit = IsFahrenheit(reading);
    const auto temperature = TemperatureHundredths(reading.values.Temperatura, fahrenheit);
    const auto humidity = HumidityHundredths(reading.values.Umidita);
    const qint64 sinceBase = msecs - block.baseMs;
    // A clock set back makes the time since the base negative, and 32 bits of milliseconds last
    // about 49.7 days; a reading outside that span is kept whole as well.
    const bool fits = temperature && humidity && sinceBase >= 0 &&
                      sinceBase <= std::numeric_limits<quint32>::max();

    const auto flags = quint8((fahrenheit ? Record::Fahrenheit : 0) |
                              (reading.humidityModel ? Record::HumidityModel : 0) |
                              (onChart ? Record::OnChart : 0) | (fits ? 0 : Record::KeptWhole));
    Record& r = (*block.open)[std::size_t(index % BlockSize)];
    if (fits) {
        r = {quint32(sinceBase), *temperature, *humidity, flags};
    } else {
        r = {0, 0, 0, flags};
        whole_[index] = {msecs, reading.values.Temperatura, reading.values.Umidita};
    }
    const int offset = reading.at.offsetFromUtc();
    // An entry is added only when the offset changes, so the list stays short and sorted by index.
    if (offsets_.empty() || offsets_.back().second != offset)
        offsets_.emplace_back(index, offset);
    ++end_;
    if (onChart)
        noteChartPoint(block, index);
    // Listeners are told last, when the reading is already counted and part of the chart's bounds.
    Q_EMIT appended(index);
}

// A new block starts on its first reading, which sets the block's base time
// and closes the block before it.
ReadingHistory::Block& ReadingHistory::blockFor(qint64 index, qint64 msecs) {
    if (index % BlockSize == 0) {
        if (blocks_.empty())
            firstBlock_ = index / BlockSize;
        else
            close(*blocks_.back());
        blocks_.push_back(std::make_unique<Block>());
        blocks_.back()->baseMs = msecs;
    }
    return *blocks_.back();
}

const ReadingHistory::Block& ReadingHistory::blockOf(qint64 index) const {
    return *blocks_[std::size_t(index / BlockSize - firstBlock_)];
}

// The block is full by now. The last record read may point into the open array being freed, so
// that shortcut is forgotten.
void ReadingHistory::close(Block& block) {
    block.packed = PackedRecords(*block.open);
    block.open.reset();
    lastSection_ = -1;
}

// Remembers the last section read, so a walk in order unpacks each section once. The reference is
// good only until a record of another section is read.
const ReadingHistory::Record& ReadingHistory::record(qint64 index) const {
    const qint64 section = index / qint64(PackedRecords::SectionLength);
    if (section != lastSection_) {
        // This call resets lastSection_, so the section must be noted after it.
        lastRecords_ = recordsOf(index, index + 1);
        lastSection_ = section;
    }
    return lastRecords_[std::size_t(index % BlockSize)];
}

// Returns the start of the whole block, not of the range, so callers index it by place in the
// block. Both ends must lie in one block, and of a packed block only the range asked for may be
// relied on.
const ReadingHistory::Record* ReadingHistory::recordsOf(qint64 from, qint64 to) const {
    const Block& block = blockOf(from);
    if (block.open)
        return block.open->data();
    // Unpacking may make room by dropping the block of the last record read.
    lastSection_ = -1;
    return unpacked_->records(from / BlockSize, block.packed, std::size_t(from % BlockSize),
                              std::size_t(to - from + from % BlockSize));
}

qint64 ReadingHistory::msecsOf(qint64 index) const {
    if (record(index).flags & Record::KeptWhole)
        return whole_.at(index).msecs;
    // The base time is that of the block's first reading.
    return blockOf(index).baseMs + record(index).sinceBaseMs;
}

int ReadingHistory::offsetAt(qint64 index) const {
    // Finds the last entry at or before the index: with entries at 0 and 500, reading 499 uses the
    // first and reading 500 the second.
    const auto after = std::upper_bound(
        offsets_.begin(), offsets_.end(), index,
        [](qint64 i, const std::pair<qint64, int>& entry) { return i < entry.first; });
    return after == offsets_.begin() ? 0 : std::prev(after)->second;
}

double ReadingHistory::temperatureOf(qint64 index, bool inFahrenheit) const {
    const Record& r = record(index);
    const bool fahrenheit = r.flags & Record::Fahrenheit;
    if (r.flags & Record::KeptWhole) {
        const double value = whole_.at(index).temperature;
        // A whole value stays in the unit it was read in and is converted only when the other is
        // wanted; hundredths are Celsius whatever the unit.
        return fahrenheit == inFahrenheit ? value : ConvertTemperature(value, inFahrenheit);
    }
    const double celsius = r.hundredthsC / 100.0;
    return inFahrenheit ? ToFahrenheit(celsius) : celsius;
}

double ReadingHistory::humidityOf(qint64 index) const {
    const Record& r = record(index);
    return r.flags & Record::KeptWhole ? whole_.at(index).humidity : r.humidityHundredths / 100.0;
}

void ReadingHistory::clearMemo() {
    // The start moves before handBack, which works from it, and the signal comes last so that
    // listeners find an empty memo.
    memoBegin_ = end_;
    ++memoGeneration_;
    handBack();
    Q_EMIT memoCleared();
}

QString ReadingHistory::memoLine(qint64 index) const {
    if (index < memoBegin_ || index >= end_)
        return QString();
    QByteArray line;
    appendMemoLine(line, index);
    return QString::fromUtf8(line);
}

QByteArray ReadingHistory::memoText(qint64 from, qint64 to) const {
    from = std::max(from, memoBegin_);
    to = std::min(to, end_);
    QByteArray text;
    // The 32 bytes a line are an estimate that saves regrowing. A range that is empty or reversed
    // after the cut reserves nothing and gives an empty text.
    text.reserve(std::max<qint64>(0, to - from) * 32);
    for (qint64 index = from; index < to; ++index) {
        appendMemoLine(text, index);
        text += "\r\n";
    }
    return text;
}

void ReadingHistory::appendMemoLine(QByteArray& out, qint64 index) const {
    char line[WallClockTextLength];
    // The writer returns the end of what it wrote, which gives the length.
    out.append(line, WriteWallClockText(line, msecsOf(index), offsetAt(index)) - line);
    out += Separator;
    out += temperatureText(index);
    if (record(index).flags & Record::HumidityModel) {
        out += Separator;
        out += humidityText(index);
    }
}

// The few thousand texts a sensor can give are made once each.
QByteArray ReadingHistory::temperatureText(qint64 index) const {
    const Record& r = record(index);
    const bool fahrenheit = r.flags & Record::Fahrenheit;
    if ((r.flags & Record::KeptWhole) || r.hundredthsC < LowestHundredthsC ||
        r.hundredthsC > HighestHundredthsC)
        return ShortestDecimal(temperatureOf(index, fahrenheit)).toUtf8();
    // One table for each unit, as the same hundredths read differently in each. 21.37 °C is 2137
    // and sits at 2137 + 3900 = 6037; a null entry has not been made yet.
    std::vector<QByteArray>& texts = temperatureTexts_[fahrenheit ? 1 : 0];
    if (texts.empty())
        texts.resize(HighestHundredthsC - LowestHundredthsC + 1);
    QByteArray& text = texts[std::size_t(r.hundredthsC - LowestHundredthsC)];
    if (text.isNull())
        text = ShortestDecimal(temperatureOf(index, fahrenheit)).toUtf8();
    return text;
}

QByteArray ReadingHistory::humidityText(qint64 index) const {
    const Record& r = record(index);
    if ((r.flags & Record::KeptWhole) || r.humidityHundredths > HighestHumidityHundredths)
        return ShortestDecimal(humidityOf(index)).toUtf8();
    // Sized on first use; the hundredths are the index, so 45.5 % sits at 4550.
    if (humidityTexts_.empty())
        humidityTexts_.resize(HighestHumidityHundredths + 1);
    QByteArray& text = humidityTexts_[r.humidityHundredths];
    if (text.isNull())
        text = ShortestDecimal(humidityOf(index)).toUtf8();
    return text;
}

void ReadingHistory::clearChart() {
    chartBegin_ = end_;
    // The bounds kept in the blocks still cover cleared readings; chartBlocks leaves those out.
    chartBounds_.reset();
    handBack();
    Q_EMIT chartCleared();
}

ChartPoint ReadingHistory::chartPoint(qint64 index) const {
    const Block& block = blockOf(index);
    // The end points are kept unpacked, so the ends of a block out of sight cost no unpacking.
    if (block.chart && index == block.chart->first)
        return block.ends[0];
    if (block.chart && index == block.chart->last)
        return block.ends[1];
    return {double(msecsOf(index)) / 1000.0, temperatureOf(index, false), humidityOf(index)};
}

void ReadingHistory::noteChartPoint(Block& block, qint64 index) {
    // Read before the block's bounds take in this index, or chartPoint would answer from an end
    // point not yet set.
    const ChartPoint point = chartPoint(index);
    const Record& r = (*block.open)[std::size_t(index % BlockSize)];
    for (std::size_t level = 0; level < RunLevels; ++level) {
        // The runs of all levels lie one level after another: RunsBefore skips the earlier levels,
        // and with runs of 64 place 130 falls in run 2 of its level. A reading kept whole is
        // marked as such, since its record holds only zeros.
        block.turns[RunsBefore[level] + std::size_t(index % BlockSize / RunLength[level])].note(
            r.sinceBaseMs, r.hundredthsC, r.humidityHundredths, !(r.flags & Record::KeptWhole));
    }
    if (!chartBounds_)
        chartBounds_ = ChartBlock{chartBegin_, index + 1, index, index, point, point};
    chartBounds_->end = index + 1;
    chartBounds_->last = index;
    Widen(*chartBounds_, point);
    block.ends[1] = point;
    if (!block.chart) {
        block.ends[0] = point;
        block.chart = ChartBlock{index - index % BlockSize, index + 1, index, index, point, point};
        return;
    }
    block.chart->end = index + 1;
    block.chart->last = index;
    Widen(*block.chart, point);
}

std::vector<ChartBlock> ReadingHistory::chartBlocks() const {
    std::vector<ChartBlock> found;
    for (const auto& block : blocks_) {
        if (!block->chart || block->chart->last < chartBegin_)
            continue;
        // At most one block straddles the start and has to be counted again: with the start at 50
        // and chart readings from 10 to 90, its bounds are taken from 50 up to, but not including,
        // 91.
        if (block->chart->first >= chartBegin_) {
            found.push_back(*block->chart);
        } else if (const auto rest = boundsFrom(chartBegin_, block->chart->end)) {
            found.push_back(*rest);
        }
    }
    return found;
}

std::optional<ChartBlock> ReadingHistory::boundsFrom(qint64 begin, qint64 end) const {
    std::optional<ChartBlock> bounds;
    for (qint64 index = begin; index < end; ++index) {
        // Readings kept off the chart still take an index, so they have to be skipped.
        if (!(record(index).flags & Record::OnChart))
            continue;
        const ChartPoint point = chartPoint(index);
        if (!bounds)
            bounds = ChartBlock{begin, end, index, index, point, point};
        bounds->last = index;
        Widen(*bounds, point);
    }
    return bounds;
}

// Blocks before both the memo and the chart are shown by neither.
void ReadingHistory::handBack() {
    const qint64 keepFrom = std::min(memoBegin_, chartBegin_);
    // A block goes only when its last index lies before both starts. A partly filled block reaches
    // past the end and so stays, which blockFor relies on when the next reading is not the first
    // of a block.
    while (!blocks_.empty() && (firstBlock_ + 1) * BlockSize <= keepFrom) {
        blocks_.erase(blocks_.begin());
        ++firstBlock_;
    }
    // The last record read may have been in a dropped block.
    lastSection_ = -1;
    const qint64 firstKept = firstBlock_ * BlockSize;
    whole_.erase(whole_.begin(), whole_.lower_bound(firstKept));
    const auto stillUsed = std::upper_bound(
        offsets_.begin(), offsets_.end(), firstKept,
        [](qint64 i, const std::pair<qint64, int>& entry) { return i < entry.first; });
    // The entry before the one found still gives the offset of the first kept reading. With
    // entries at 0, 500 and 900 and the first kept reading at 600, only the entry at 0 goes.
    if (stillUsed != offsets_.begin())
        offsets_.erase(offsets_.begin(), std::prev(stillUsed));
}

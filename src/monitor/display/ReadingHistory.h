#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "ChartTurns.h"
#include "HistoryRecord.h"
#include "PackedRecords.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct SensorReading;
class UnpackedBlocks;

// A kept reading as the chart takes it: the time in seconds since the
// epoch, the temperature in degrees Celsius and the humidity in percent.
struct ChartPoint {
    double key = 0;
    double temperatureC = 0;
    double humidity = 0;
};

// The chart's readings of one block of the history and the bounds of their
// keys and values, so that a block wholly outside a window can be passed
// over. `first` and `last` are the block's first and last chart readings.
struct ChartBlock {
    qint64 begin = 0;
    qint64 end = 0;
    qint64 first = 0;
    qint64 last = 0;
    ChartPoint lowest = {};
    ChartPoint highest = {};
};

// Every reading the memo and the chart show, each kept once in the form it
// was derived from (a `HistoryRecord`): twelve bytes in the newest block, a
// few bits once its block is full and packed. The memo's lines and the
// chart's points are made from it on demand and come out exactly as the
// reading gave them: a value that its hundredths would not give back is kept
// whole beside the blocks.
//
// Readings are numbered from the first ever kept; the memo shows those since
// its last clear, the chart those marked for it since its own, and blocks
// neither still shows are handed back.
class ReadingHistory : public QObject {
    Q_OBJECT

public:
    explicit ReadingHistory(QObject* parent = nullptr);
    ~ReadingHistory() override;

    void append(const SensorReading& reading, bool onChart);
    // One past the newest reading.
    qint64 end() const { return end_; }

    qint64 memoBegin() const { return memoBegin_; }
    // Which run of memo lines it holds: a new one after each clear.
    quint64 memoGeneration() const { return memoGeneration_; }
    void clearMemo();
    // An index outside the memo gives an empty text.
    QString memoLine(qint64 index) const;
    // The memo's lines in [from, to), each ended by CR LF, in UTF-8.
    QByteArray memoText(qint64 from, qint64 to) const;

    qint64 chartBegin() const { return chartBegin_; }
    void clearChart();
    // The blocks holding chart readings, oldest first.
    std::vector<ChartBlock> chartBlocks() const;
    // The bounds of all the chart's readings, none when it has none.
    const std::optional<ChartBlock>& chartBounds() const { return chartBounds_; }
    ChartPoint chartPoint(qint64 index) const;
    // Calls `visit(const ChartPoint&)` for each chart reading in [begin, end).
    template <class Visit> void forEachChartPoint(qint64 begin, qint64 end, Visit&& visit) const;
    // Calls `visit(quantity, key, value)` with the value of each quantity for
    // each chart reading in [begin, end), except that of a group of readings
    // in time order whose first and last keys `sameColumn(firstKey, lastKey)`
    // puts in one pixel column only the first, the extremes and the last are
    // visited: the points a line through the whole group turns at. Each
    // quantity's visits come in time order. One walk serves every series, so
    // a packed section is unpacked once for all of them.
    template <class SameColumn, class Visit>
    void forEachChartTurn(qint64 begin, qint64 end, SameColumn&& sameColumn, Visit&& visit) const;
    // The same for one quantity, as `visit(key, value)`.
    template <class SameColumn, class Visit>
    void forEachChartTurn(qint64 begin, qint64 end, ChartQuantity quantity, SameColumn&& sameColumn,
                          Visit&& visit) const;

Q_SIGNALS:
    void appended(qint64 index);
    void memoCleared();
    void chartCleared();

private:
    using Record = HistoryRecord;
    // The newest block's share of a reading.
    static_assert(sizeof(Record) == 12);
    struct Whole {
        qint64 msecs;
        double temperature;
        double humidity;
    };
    static constexpr qint64 BlockSize = 4096;
    // Runs of readings whose turns are kept, each level's eight times as
    // long as the one below, the longest a whole block; and where each
    // level's runs start among a block's turns.
    static constexpr std::size_t RunLevels = 3;
    static constexpr std::array<qint64, RunLevels> RunLength{64, 512, BlockSize};
    static constexpr std::array<std::size_t, RunLevels> RunsBefore = [] {
        std::array<std::size_t, RunLevels> before{};
        for (std::size_t level = 1; level < RunLevels; ++level)
            before[level] = before[level - 1] + std::size_t(BlockSize / RunLength[level - 1]);
        return before;
    }();
    static constexpr std::size_t RunsPerBlock =
        RunsBefore.back() + std::size_t(BlockSize / RunLength.back());
    static_assert(RunLength.back() == BlockSize && RunsPerBlock == 73);
    static_assert(BlockSize % PackedRecords::SectionLength == 0);
    using Records = std::array<Record, BlockSize>;
    // The newest block keeps its records open to append to; a full one
    // packs them and hands the open ones back.
    struct Block {
        qint64 baseMs = 0;
        std::optional<ChartBlock> chart;
        // The points of `chart->first` and `chart->last`, which a chart
        // draws of every block out of sight.
        std::array<ChartPoint, 2> ends = {};
        std::array<ChartTurns, RunsPerBlock> turns = {};
        std::unique_ptr<Records> open = std::make_unique<Records>();
        PackedRecords packed;
    };

    Block& blockFor(qint64 index, qint64 msecs);
    const Record& record(qint64 index) const;
    // The records of the block holding `from`, by their place in it; those
    // from `from` up to `to` (in the same block) can be read.
    const Record* recordsOf(qint64 from, qint64 to) const;
    void close(Block& block);
    qint64 msecsOf(qint64 index) const;
    int offsetAt(qint64 index) const;
    double temperatureOf(qint64 index, bool inFahrenheit) const;
    double humidityOf(qint64 index) const;
    void appendMemoLine(QByteArray& out, qint64 index) const;
    QByteArray temperatureText(qint64 index) const;
    QByteArray humidityText(qint64 index) const;
    const Block& blockOf(qint64 index) const;
    void noteChartPoint(Block& block, qint64 index);
    template <class SameColumn, class Visit>
    void visitRun(const Block& block, std::size_t level, qint64 runStart, qint64 from, qint64 to,
                  SameColumn& sameColumn, Visit& visit) const;
    std::optional<ChartBlock> boundsFrom(qint64 begin, qint64 end) const;
    void handBack();

    std::vector<std::unique_ptr<Block>> blocks_;
    qint64 firstBlock_ = 0;
    qint64 end_ = 0;
    qint64 memoBegin_ = 0;
    quint64 memoGeneration_ = 0;
    qint64 chartBegin_ = 0;
    std::optional<ChartBlock> chartBounds_;
    std::map<qint64, Whole> whole_;
    // The offset from UTC of local time, from the reading that brought it on.
    std::vector<std::pair<qint64, int>> offsets_;
    mutable std::vector<QByteArray> temperatureTexts_[2];
    mutable std::vector<QByteArray> humidityTexts_;
    std::unique_ptr<UnpackedBlocks> unpacked_;
    // The section of the last record read and its block's records.
    mutable qint64 lastSection_ = -1;
    mutable const Record* lastRecords_ = nullptr;
};

template <class Visit>
void ReadingHistory::forEachChartPoint(qint64 begin, qint64 end, Visit&& visit) const {
    end = std::min(end, end_);
    for (qint64 index = std::max(begin, chartBegin_); index < end;) {
        const Block& block = blockOf(index);
        const qint64 blockEnd = std::min(end, index - index % BlockSize + BlockSize);
        const Record* records = recordsOf(index, blockEnd);
        for (; index < blockEnd; ++index) {
            const Record& r = records[std::size_t(index % BlockSize)];
            if (!(r.flags & Record::OnChart))
                continue;
            if (r.flags & Record::KeptWhole) {
                visit(chartPoint(index));
                continue;
            }
            visit(ChartPoint{double(block.baseMs + r.sinceBaseMs) / 1000.0, r.hundredthsC / 100.0,
                             r.humidityHundredths / 100.0});
        }
    }
}

template <class SameColumn, class Visit>
void ReadingHistory::forEachChartTurn(qint64 begin, qint64 end, SameColumn&& sameColumn,
                                      Visit&& visit) const {
    end = std::min(end, end_);
    for (qint64 index = std::max(begin, chartBegin_); index < end;) {
        const qint64 blockStart = index - index % BlockSize;
        const qint64 blockEnd = std::min(end, blockStart + BlockSize);
        visitRun(blockOf(index), RunLevels - 1, blockStart, index, blockEnd, sameColumn, visit);
        index = blockEnd;
    }
}

template <class SameColumn, class Visit>
void ReadingHistory::forEachChartTurn(qint64 begin, qint64 end, ChartQuantity quantity,
                                      SameColumn&& sameColumn, Visit&& visit) const {
    forEachChartTurn(begin, end, sameColumn,
                     [quantity, &visit](ChartQuantity visited, double key, double value) {
                         if (visited == quantity)
                             visit(key, value);
                     });
}

// A run wholly within [from, to) that falls in one column gives its turns;
// any other is taken by its shorter runs, and at the shortest reading by
// reading.
template <class SameColumn, class Visit>
void ReadingHistory::visitRun(const Block& block, std::size_t level, qint64 runStart, qint64 from,
                              qint64 to, SameColumn& sameColumn, Visit& visit) const {
    const qint64 length = RunLength[level];
    const qint64 runEnd = runStart + length;
    const ChartTurns& turns =
        block.turns[RunsBefore[level] + std::size_t(runStart % BlockSize / length)];
    const auto keyOf = [&block](quint32 sinceBaseMs) {
        return double(block.baseMs + sinceBaseMs) / 1000.0;
    };
    if (from <= runStart && runEnd <= to) {
        if (turns.empty())
            return;
        if (turns.usable() && sameColumn(keyOf(turns.firstMs()), keyOf(turns.lastMs()))) {
            for (const ChartQuantity quantity :
                 {ChartQuantity::Temperature, ChartQuantity::Humidity})
                turns.forEachTurn(quantity, [&](quint32 sinceBaseMs, qint32 hundredths) {
                    visit(quantity, keyOf(sinceBaseMs), hundredths / 100.0);
                });
            return;
        }
    }
    from = std::max(from, runStart);
    to = std::min(to, runEnd);
    if (level == 0) {
        forEachChartPoint(from, to, [&visit](const ChartPoint& point) {
            visit(ChartQuantity::Temperature, point.key, point.temperatureC);
            visit(ChartQuantity::Humidity, point.key, point.humidity);
        });
        return;
    }
    const qint64 shorter = RunLength[level - 1];
    for (qint64 start = from - (from - runStart) % shorter; start < to; start += shorter)
        visitRun(block, level - 1, start, from, to, sameColumn, visit);
}

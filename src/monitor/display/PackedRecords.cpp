#include "PackedRecords.h"

#include <array>
#include <bit>

namespace {

// A change in a prefix code: class k is written as k one bits, a zero bit
// unless it is the last class, and the zig-zagged change in that class's
// width; a width of zero holds only "no change".
using Widths = std::array<unsigned, 5>;
// A steady interval costs nothing past a record's first bit, the jitter of a
// sensor's clock a dozen bits; the last class holds any change of interval
// between 32-bit times.
constexpr Widths TimeWidths{0, 7, 9, 12, 35};
// The noise of a few hundredths fits the second and third classes; the last
// holds any change of a 16-bit value.
constexpr Widths ValueWidths{0, 3, 5, 8, 17};
constexpr unsigned FlagBits = 8;
static_assert(TimeWidths.size() - 1 + TimeWidths.back() < 64);
static_assert(1 + 2 * (ValueWidths.size() - 1 + ValueWidths.back()) < 64);
constexpr std::size_t MostBitsPerRecord =
    2 + FlagBits + 4 + TimeWidths.back() + 2 * (4 + ValueWidths.back());

quint64 ZigZag(qint64 value) {
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

constexpr qint64 UnZigZag(quint64 value) {
    return qint64(value >> 1) ^ -qint64(value & 1);
}

class BitWriter {
public:
    void put(quint64 value, unsigned width) {
        if (width == 0)
            return;
        const std::size_t shift = size_ % 64;
        if (shift == 0)
            words_.push_back(0);
        words_.back() |= value << shift;
        if (shift + width > 64)
            words_.push_back(value >> (64 - shift));
        size_ += width;
    }
    void putChange(qint64 change, const Widths& widths) {
        const quint64 zigZag = ZigZag(change);
        std::size_t k = 0;
        while (k + 1 < widths.size() && (widths[k] == 0 ? zigZag != 0 : zigZag >> widths[k]))
            ++k;
        const bool last = k + 1 == widths.size();
        put((quint64(1) << k) - 1, unsigned(k + (last ? 0 : 1)));
        put(zigZag, widths[k]);
    }
    void reserve(std::size_t bits) { words_.reserve(bits / 64 + 1); }
    std::size_t size() const { return size_; }
    // The bits and a word of zeros after them, in a buffer of their own size,
    // which a block keeps for long.
    std::vector<quint64> take() const {
        std::vector<quint64> words;
        words.reserve(words_.size() + 1);
        words.assign(words_.begin(), words_.end());
        words.push_back(0);
        return words;
    }

private:
    std::vector<quint64> words_;
    std::size_t size_ = 0;
};

// The change whose code starts `used` bits into `bits`, which must hold all
// of it; `used` moves past it.
constexpr qint64 ChangeIn(quint64 bits, const Widths& widths, unsigned& used) {
    const quint64 next = bits >> used;
    const std::size_t k = std::min<std::size_t>(std::countr_one(next), widths.size() - 1);
    const unsigned prefix = unsigned(k + (k + 1 == widths.size() ? 0 : 1));
    const unsigned width = widths[k];
    used += prefix + width;
    return UnZigZag(next >> prefix & ((quint64(1) << width) - 1));
}

class BitReader {
public:
    BitReader(const std::vector<quint64>& words, std::size_t at)
        : words_(words)
        , at_(at) {}

    quint64 get(unsigned width) {
        const quint64 value = peek() & ((quint64(1) << width) - 1);
        at_ += width;
        return value;
    }
    qint64 getChange(const Widths& widths) {
        unsigned used = 0;
        const qint64 change = ChangeIn(peek(), widths, used);
        at_ += used;
        return change;
    }
    void skip(unsigned bits) { at_ += bits; }
    // The next 64 bits; the words end with one past the bits.
    quint64 peek() const {
        const std::size_t word = at_ / 64, shift = at_ % 64;
        return words_[word] >> shift | (words_[word + 1] << 1) << (63 - shift);
    }

private:
    const std::vector<quint64>& words_;
    std::size_t at_;
};

// What a record is kept as the change from.
struct Previous {
    quint8 flags = 0;
    qint64 sinceBaseMs = 0;
    qint64 interval = 0;
    qint64 hundredthsC = 0;
    qint64 humidityHundredths = 0;
};

// Where a section starts from: the reading before it of a sensor read once a
// second since the block began, in a room at 20 °C and 50 %, on the chart.
Previous SectionStart(std::size_t section) {
    constexpr qint64 Second = 1000;
    const auto first = qint64(section * PackedRecords::SectionLength);
    return {HistoryRecord::OnChart | HistoryRecord::HumidityModel, (first - 1) * Second, Second,
            2000, 5000};
}

// A record whose flags and interval are those of the one before costs one
// bit for them; any other says whether its flags changed, then its time.
void Put(BitWriter& out, const HistoryRecord& r, Previous& previous) {
    const bool whole = r.flags & HistoryRecord::KeptWhole;
    const qint64 interval = qint64(r.sinceBaseMs) - previous.sinceBaseMs;
    const bool steady = r.flags == previous.flags && !whole && interval == previous.interval;
    out.put(steady ? 0 : 1, 1);
    if (!steady && r.flags == previous.flags)
        out.put(0, 1);
    else if (!steady)
        out.put(1 | quint64(r.flags) << 1, 1 + FlagBits);
    if (whole) {
        previous.flags = r.flags;
        return;
    }
    if (!steady)
        out.putChange(interval - previous.interval, TimeWidths);
    out.putChange(r.hundredthsC - previous.hundredthsC, ValueWidths);
    out.putChange(r.humidityHundredths - previous.humidityHundredths, ValueWidths);
    previous = {r.flags, r.sinceBaseMs, interval, r.hundredthsC, r.humidityHundredths};
}

// What the next few bits say when they hold a whole steady record: its
// values' changes and the bits it takes; no bits when they hold another.
struct SmallChanges {
    qint8 temperature = 0;
    qint8 humidity = 0;
    quint8 bits = 0;
};
constexpr unsigned SmallChangeBits = 11;

// Most records of a sensor read at a steady pace change each value by a few
// hundredths at most, so their few bits are looked up instead of decoded.
constexpr std::array<SmallChanges, std::size_t(1) << SmallChangeBits> SmallChangesOf = [] {
    std::array<SmallChanges, std::size_t(1) << SmallChangeBits> table{};
    for (quint64 next = 0; next < table.size(); next += 2) {
        unsigned used = 1;
        const qint64 temperature = ChangeIn(next, ValueWidths, used);
        const qint64 humidity = ChangeIn(next, ValueWidths, used);
        const auto fits = [](qint64 change) { return change >= -128 && change <= 127; };
        if (used <= SmallChangeBits && fits(temperature) && fits(humidity))
            table[next] = {qint8(temperature), qint8(humidity), quint8(used)};
    }
    return table;
}();

// A steady record's first bit and both its values' changes, at most 43
// bits, are taken in one look at the next bits.
HistoryRecord Get(BitReader& in, Previous& previous) {
    quint64 bits = in.peek();
    const SmallChanges small = SmallChangesOf[bits & (SmallChangesOf.size() - 1)];
    if (small.bits != 0) {
        in.skip(small.bits);
        previous.sinceBaseMs += previous.interval;
        previous.hundredthsC += small.temperature;
        previous.humidityHundredths += small.humidity;
        return {quint32(previous.sinceBaseMs), qint16(previous.hundredthsC),
                quint16(previous.humidityHundredths), previous.flags};
    }
    unsigned used = 1;
    if (bits & 1) {
        in.skip(1);
        if (in.get(1))
            previous.flags = quint8(in.get(FlagBits));
        if (previous.flags & HistoryRecord::KeptWhole)
            return {0, 0, 0, previous.flags};
        previous.interval += in.getChange(TimeWidths);
        bits = in.peek();
        used = 0;
    }
    previous.sinceBaseMs += previous.interval;
    previous.hundredthsC += ChangeIn(bits, ValueWidths, used);
    previous.humidityHundredths += ChangeIn(bits, ValueWidths, used);
    in.skip(used);
    return {quint32(previous.sinceBaseMs), qint16(previous.hundredthsC),
            quint16(previous.humidityHundredths), previous.flags};
}

} // namespace

PackedRecords::PackedRecords(std::span<const HistoryRecord> records)
    : size_(records.size()) {
    BitWriter out;
    out.reserve(records.size() * MostBitsPerRecord);
    starts_.reserve((records.size() + SectionLength - 1) / SectionLength);
    Previous previous;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (index % SectionLength == 0) {
            starts_.push_back(quint32(out.size()));
            previous = SectionStart(starts_.size() - 1);
        }
        Put(out, records[index], previous);
    }
    bits_ = out.take();
}

void PackedRecords::unpackSection(std::size_t section, std::span<HistoryRecord> out) const {
    BitReader in(bits_, starts_[section]);
    Previous previous = SectionStart(section);
    const std::size_t end = std::min(size_, (section + 1) * SectionLength);
    for (std::size_t index = section * SectionLength; index < end; ++index)
        out[index] = Get(in, previous);
}

std::size_t PackedRecords::bytes() const {
    return bits_.capacity() * sizeof(quint64) + starts_.capacity() * sizeof(quint32);
}

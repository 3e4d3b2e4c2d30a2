#include "PackedRecords.h"

#include <array>
#include <bit>

namespace {

// A change in a prefix code: class k is written as k one bits, a zero bit
// unless it is the last class, and the zig-zagged change in that class's
// width; a width of zero holds only "no change".
using Widths = std::array<unsigned, 5>;
// A steady interval costs one bit, the jitter of a sensor's clock a dozen;
// the last class holds any change of a 32-bit interval.
constexpr Widths TimeWidths{0, 7, 9, 12, 34};
// The noise of a few hundredths fits the second and third classes; the last
// holds any change of a 16-bit value.
constexpr Widths ValueWidths{0, 3, 5, 8, 17};
constexpr unsigned FlagBits = 8;

quint64 ZigZag(qint64 value) {
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

qint64 UnZigZag(quint64 value) {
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
    std::size_t size() const { return size_; }
    std::vector<quint64> take() {
        words_.shrink_to_fit();
        return std::move(words_);
    }

private:
    std::vector<quint64> words_;
    std::size_t size_ = 0;
};

class BitReader {
public:
    BitReader(const std::vector<quint64>& words, std::size_t at)
        : words_(words)
        , at_(at) {}

    quint64 get(unsigned width) {
        const quint64 value = width == 64 ? peek() : peek() & ((quint64(1) << width) - 1);
        at_ += width;
        return value;
    }
    qint64 getChange(const Widths& widths) {
        const std::size_t k = std::min<std::size_t>(std::countr_one(peek()), widths.size() - 1);
        at_ += k + (k + 1 == widths.size() ? 0 : 1);
        return UnZigZag(get(widths[k]));
    }

private:
    // The next 64 bits, zeros past the end.
    quint64 peek() const {
        const std::size_t word = at_ / 64, shift = at_ % 64;
        quint64 value = words_[word] >> shift;
        if (shift != 0 && word + 1 < words_.size())
            value |= words_[word + 1] << (64 - shift);
        return value;
    }

    const std::vector<quint64>& words_;
    std::size_t at_;
};

// What a record is kept as the change from; each section starts from zeros.
struct Previous {
    quint8 flags = 0;
    qint64 sinceBaseMs = 0;
    qint64 interval = 0;
    qint64 hundredthsC = 0;
    qint64 humidityHundredths = 0;
};

void Put(BitWriter& out, const HistoryRecord& r, Previous& previous) {
    if (r.flags == previous.flags) {
        out.put(0, 1);
    } else {
        out.put(1 | quint64(r.flags) << 1, 1 + FlagBits);
        previous.flags = r.flags;
    }
    if (r.flags & HistoryRecord::KeptWhole)
        return;
    const qint64 interval = qint64(r.sinceBaseMs) - previous.sinceBaseMs;
    out.putChange(interval - previous.interval, TimeWidths);
    out.putChange(r.hundredthsC - previous.hundredthsC, ValueWidths);
    out.putChange(r.humidityHundredths - previous.humidityHundredths, ValueWidths);
    previous = {r.flags, r.sinceBaseMs, interval, r.hundredthsC, r.humidityHundredths};
}

HistoryRecord Get(BitReader& in, Previous& previous) {
    if (in.get(1))
        previous.flags = quint8(in.get(FlagBits));
    if (previous.flags & HistoryRecord::KeptWhole)
        return {0, 0, 0, previous.flags};
    previous.interval += in.getChange(TimeWidths);
    previous.sinceBaseMs += previous.interval;
    previous.hundredthsC += in.getChange(ValueWidths);
    previous.humidityHundredths += in.getChange(ValueWidths);
    return {quint32(previous.sinceBaseMs), qint16(previous.hundredthsC),
            quint16(previous.humidityHundredths), previous.flags};
}

} // namespace

PackedRecords::PackedRecords(std::span<const HistoryRecord> records)
    : size_(records.size()) {
    BitWriter out;
    Previous previous;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (index % SectionLength == 0) {
            starts_.push_back(quint32(out.size()));
            previous = {};
        }
        Put(out, records[index], previous);
    }
    bits_ = out.take();
}

void PackedRecords::unpackSection(std::size_t section, std::span<HistoryRecord> out) const {
    BitReader in(bits_, starts_[section]);
    Previous previous;
    const std::size_t end = std::min(size_, (section + 1) * SectionLength);
    for (std::size_t index = section * SectionLength; index < end; ++index)
        out[index] = Get(in, previous);
}

std::size_t PackedRecords::bytes() const {
    return bits_.capacity() * sizeof(quint64) + starts_.capacity() * sizeof(quint32);
}

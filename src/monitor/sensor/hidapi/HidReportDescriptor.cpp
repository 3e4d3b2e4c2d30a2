/*
 * Walks the raw bytes of a HID report descriptor and works out how large a buffer its longest
 * input and output reports need. Each short item is decoded and handed to a tally, which remembers
 * the current global settings and adds a field's bits to the right report when an Input or Output
 * item arrives. An item is measured with the globals set before it, so items must be fed in
 * descriptor order. Bits become bytes only after the walk.
 */
#include "HidReportDescriptor.h"

#include <QMap>

#include <algorithm>
#include <vector>

namespace {

// The kernel refuses reports longer than this, so no valid descriptor
// declares more; it also keeps the sums far from overflow.
constexpr qint64 maxReportBits = 16384 * 8;

// Just the types and tags the tally acts on; items of other kinds pass through it without effect.
enum ItemType : quint8 { MainItem = 0, GlobalItem = 1 };
enum MainTag : quint8 { InputTag = 0x8, OutputTag = 0x9 };
enum GlobalTag : quint8 {
    ReportSizeTag = 0x7,
    ReportIdTag = 0x8,
    ReportCountTag = 0x9,
    PushTag = 0xA,
    PopTag = 0xB
};
// Must be tested before normal decoding, which would read it as a short item with two data bytes.
constexpr quint8 longItemPrefix = 0xFE;

struct Item {
    quint8 type = 0;
    quint8 tag = 0;
    quint32 data = 0;
};

struct Globals {
    quint32 reportSize = 0;
    quint32 reportCount = 0;
    quint8 reportId = 0;
};

class ReportTally {
public:
    void add(const Item& item);
    HidReportLengths lengths() const;

private:
    void addField(QMap<quint8, qint64>& reports) const;
    int longest(const QMap<quint8, qint64>& reports) const;

    Globals globals_;
    // Globals saved by Push, the latest at the back.
    std::vector<Globals> pushed_;
    QMap<quint8, qint64> inputBits_;
    QMap<quint8, qint64> outputBits_;
    bool numbered_ = false;
};

void ReportTally::add(const Item& item) {
    if (item.type == MainItem && item.tag == InputTag)
        addField(inputBits_);
    else if (item.type == MainItem && item.tag == OutputTag)
        addField(outputBits_);
    if (item.type != GlobalItem)
        return;
    switch (item.tag) {
    case ReportSizeTag:
        globals_.reportSize = item.data;
        break;
    case ReportCountTag:
        globals_.reportCount = item.data;
        break;
    case ReportIdTag:
        globals_.reportId = quint8(item.data);
        numbered_ = true;
        break;
    case PushTag:
        pushed_.push_back(globals_);
        break;
    case PopTag:
        // A Pop without a matching Push leaves the globals as they are.
        if (!pushed_.empty()) {
            globals_ = pushed_.back();
            pushed_.pop_back();
        }
        break;
    default:
        break;
    }
}

void ReportTally::addField(QMap<quint8, qint64>& reports) const {
    const qint64 size = std::min<qint64>(globals_.reportSize, maxReportBits);
    const qint64 count = std::min<qint64>(globals_.reportCount, maxReportBits);
    // A first field creates the entry at 0 bits. Later fields with the same ID add to it, wherever
    // they stand in the descriptor.
    qint64& bits = reports[globals_.reportId];
    bits = std::min(bits + size * count, maxReportBits);
}

int ReportTally::longest(const QMap<quint8, qint64>& reports) const {
    if (reports.isEmpty())
        return 0;
    const qint64 bits = *std::max_element(reports.cbegin(), reports.cend());
    // Rounds up to whole bytes and adds the report ID: 12 bits give 2 + 1 = 3, 512 bits give 65.
    return int((bits + 7) / 8) + 1;
}

HidReportLengths ReportTally::lengths() const {
    return {longest(inputBits_), longest(outputBits_), numbered_};
}

// Goes from the last byte to the first, so 34 12 gives 0x1234; no bytes give 0.
quint32 littleEndian(QByteArrayView bytes) {
    quint32 value = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

} // namespace

HidReportLengths reportLengthsOf(QByteArrayView descriptor) {
    static constexpr qsizetype dataSizes[] = {0, 1, 2, 4};
    ReportTally tally;
    qsizetype pos = 0;
    while (pos < descriptor.size()) {
        const quint8 prefix = quint8(descriptor[pos]);
        if (prefix == longItemPrefix) {
            if (pos + 1 >= descriptor.size())
                break;
            // Skips the prefix, the size byte, the tag byte and the data: a size of 5 moves on by
            // 8.
            pos += 3 + quint8(descriptor[pos + 1]);
            continue;
        }
        const qsizetype size = dataSizes[prefix & 0x3];
        if (pos + 1 + size > descriptor.size())
            break;
        // The bytes 75 08 split into type 1, tag 7 and data 8: a Report Size of 8 bits.
        tally.add({quint8((prefix >> 2) & 0x3), quint8(prefix >> 4),
                   littleEndian(descriptor.sliced(pos + 1, size))});
        pos += 1 + size;
    }
    return tally.lengths();
}

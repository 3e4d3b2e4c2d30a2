#pragma once

#include "PackedRecords.h"

#include <array>
#include <vector>

// The last few closed blocks read, unpacked section by section as they are
// asked for, so that a memo scrolled or a chart zoomed within them unpacks
// each section once and a walk through the history once per walk.
class UnpackedBlocks {
public:
    static constexpr std::size_t Capacity = 4;

    // The records of block `number`, kept packed in `packed`, of which those
    // in [from, to) are unpacked; the others may not be. They stay valid
    // until another block is asked for.
    const HistoryRecord* records(qint64 number, const PackedRecords& packed, std::size_t from,
                                 std::size_t to);

private:
    struct Entry {
        qint64 number = -1;
        quint64 lastUse = 0;
        quint64 unpacked = 0;
        std::vector<HistoryRecord> records;
    };
    static_assert(sizeof(Entry::unpacked) * 8 * PackedRecords::SectionLength >= 4096);

    Entry& entryFor(qint64 number, std::size_t size);

    std::array<Entry, Capacity> entries_;
    quint64 uses_ = 0;
};

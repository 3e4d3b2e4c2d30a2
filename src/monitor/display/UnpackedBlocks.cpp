/*
 * Serves records of packed blocks from a small cache, unpacking just the sections a caller needs.
 * entryFor finds the block's entry or reuses one, and records then fills in what its bit mask
 * lacks.
 */
#include "UnpackedBlocks.h"

#include <algorithm>

const HistoryRecord* UnpackedBlocks::records(qint64 number, const PackedRecords& packed,
                                             std::size_t from, std::size_t to) {
    Entry& entry = entryFor(number, packed.size());
    // If a section held 64 records, the range 100 to 130 would take in sections 1 and 2.
    for (std::size_t section = from / PackedRecords::SectionLength;
         section * PackedRecords::SectionLength < to; ++section) {
        const quint64 bit = quint64(1) << section;
        if (entry.unpacked & bit)
            continue;
        packed.unpackSection(section, entry.records);
        entry.unpacked |= bit;
    }
    return entry.records.data();
}

// The block asked for, or the one read least recently made room for it.
UnpackedBlocks::Entry& UnpackedBlocks::entryFor(qint64 number, std::size_t size) {
    ++uses_;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [number](const Entry& e) { return e.number == number; });
    // Unused entries have a lastUse of 0 and are taken before any block is pushed out.
    Entry& entry = found != entries_.end() ? *found
                                           : *std::min_element(entries_.begin(), entries_.end(),
                                                               [](const Entry& a, const Entry& b) {
                                                                   return a.lastUse < b.lastUse;
                                                               });
    entry.lastUse = uses_;
    if (entry.number != number) {
        entry.number = number;
        // Clearing the mask is what retires the old block's records; resize leaves them in place.
        entry.unpacked = 0;
        entry.records.resize(size);
    }
    return entry;
}

#pragma once

#include "HistoryRecord.h"

#include <cstddef>
#include <span>
#include <vector>

// A closed block of records in a few bits each. Each section of
// `SectionLength` records starts afresh, from what a sensor read once a
// second in a room at 20 °C and 50 % would give, so that a short run can be
// read without the ones before it; within a section a record is kept as what
// changed: one bit when its flags and interval are those of the record
// before, else its flags when they change and its time as the change of its
// interval (the delta of the delta of `sinceBaseMs`); then each value as its
// change from the one before. Changes are written in a prefix code that
// gives the small changes of a steady sensor the fewest bits.
class PackedRecords {
public:
    static constexpr std::size_t SectionLength = 64;

    PackedRecords() = default;
    explicit PackedRecords(std::span<const HistoryRecord> records);

    std::size_t size() const { return size_; }
    std::size_t sections() const { return starts_.size(); }
    // Writes the records of `section` to the same places of `out`, which
    // holds `size()` records.
    void unpackSection(std::size_t section, std::span<HistoryRecord> out) const;
    // The heap the packed records take.
    std::size_t bytes() const;

private:
    // One word more than the bits take, so that reading never runs past it.
    std::vector<quint64> bits_;
    // Where each section starts in `bits_`, in bits.
    std::vector<quint32> starts_;
    std::size_t size_ = 0;
};

/*
 * Folds a run of readings into its first, last, lowest and highest points, one note() at a time. A
 * reading out of time order or one that does not fit clears its flag for good, as nothing here
 * sets it again.
 */
#include "ChartTurns.h"

void ChartTurns::note(quint32 sinceBaseMs, qint16 hundredthsC, quint16 humidityHundredths,
                      bool fits) {
    const std::array<quint16, 2> bits{quint16(hundredthsC), humidityHundredths};
    fits_ = fits_ && fits;
    if (count_++ == 0) {
        firstMs_ = lastMs_ = sinceBaseMs;
        lowestMs_ = highestMs_ = {sinceBaseMs, sinceBaseMs};
        first_ = last_ = lowest_ = highest_ = bits;
        return;
    }
    ordered_ = ordered_ && lastMs_ <= sinceBaseMs;
    lastMs_ = sinceBaseMs;
    last_ = bits;
    for (std::size_t q = 0; q < 2; ++q) {
        const auto quantity = ChartQuantity(q);
        const qint32 value = valueOf(quantity, bits[q]);
        // Strict comparisons keep the earliest of equal extremes. The extreme that moved last came
        // later: 2000, 2100, 1900 ends with lowestFirst_ false.
        if (value < valueOf(quantity, lowest_[q])) {
            lowest_[q] = bits[q];
            lowestMs_[q] = sinceBaseMs;
            lowestFirst_[q] = false;
        } else if (value > valueOf(quantity, highest_[q])) {
            highest_[q] = bits[q];
            highestMs_[q] = sinceBaseMs;
            lowestFirst_[q] = true;
        }
    }
}

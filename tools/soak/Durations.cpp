/*
 * Finds the median on a partly sorted copy, leaving the recorded order alone.
 */
#include "Durations.h"

#include <algorithm>

double Durations::median() const {
    if (ms_.empty())
        return 0;
    std::vector<double> sorted = ms_;
    const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    if (sorted.size() % 2 == 1)
        return *middle;
    // The largest value before middle is the lower central one: 4, 1, 3, 2 gives (3 + 2) / 2.
    return (*middle + *std::max_element(sorted.begin(), middle)) / 2;
}

double Durations::max() const {
    return ms_.empty() ? 0 : *std::max_element(ms_.begin(), ms_.end());
}

#pragma once

#include <vector>

// Durations in milliseconds, for their median and their worst.
class Durations {
public:
    void reserve(std::size_t count) { ms_.reserve(count); }
    void add(double ms) { ms_.push_back(ms); }
    std::size_t count() const { return ms_.size(); }
    // Both 0 without any duration.
    double median() const;
    double max() const;

private:
    std::vector<double> ms_;
};

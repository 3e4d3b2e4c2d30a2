/*
 * Decides when a sensor counts as silent by comparing the time since its last report, or since the
 * start, with a limit. The silent flag outlives begin() and end(), so a silence that spans
 * acquisitions is told once and cleared by the next report.
 */
#include "SilenceWatch.h"

#include <algorithm>

namespace {

constexpr int IntervalsOfSilence = 3;
constexpr qint64 ShortestSilenceMs = 60 * 1000;

} // namespace

qint64 SilenceLimitMs(int intervalSeconds) {
    // At 10 seconds three intervals make 30 seconds, so the minute applies; at 30 seconds the
    // limit is 90 seconds.
    return std::max(IntervalsOfSilence * qint64(intervalSeconds) * 1000, ShortestSilenceMs);
}

void SilenceWatch::begin(const QDateTime& start) {
    watching_ = true;
    start_ = start;
    // An invalid time makes since() fall back to the new start.
    lastReport_ = QDateTime();
    reportInterval_ = 0;
}

void SilenceWatch::end() {
    watching_ = false;
}

SilenceWatch::Change SilenceWatch::heard(const QDateTime& at, int intervalSeconds) {
    lastReport_ = at;
    reportInterval_ = intervalSeconds;
    if (!silent_)
        return Change::None;
    silent_ = false;
    return Change::ReportsAgain;
}

// A report due exactly at the limit is still on time.
SilenceWatch::Change SilenceWatch::check(const QDateTime& now, int windowIntervalSeconds) {
    if (!watching_ || silent_)
        return Change::None;
    const int interval = std::max(windowIntervalSeconds, reportInterval_);
    if (since().msecsTo(now) <= SilenceLimitMs(interval))
        return Change::None;
    silent_ = true;
    return Change::FellSilent;
}

SilenceWatch::Change SilenceWatch::lost() {
    watching_ = false;
    if (silent_)
        return Change::None;
    silent_ = true;
    return Change::FellSilent;
}

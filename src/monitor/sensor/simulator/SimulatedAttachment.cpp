/*
 * Hands out a fixed list of reports, each at its due time, to a reader that sleeps on a condition
 * variable in between. The read loop rechecks the shared state under the mutex after each wake-up,
 * so a spurious one does no harm. An opening sets the first due time and must come before reading,
 * or the first report is due at once. Pulling and interrupting set a flag under the lock, then
 * wake the reader.
 */
#include "monitor/sensor/simulator/SimulatedAttachment.h"

#include <algorithm>
#include <utility>

SimulatedAttachment::SimulatedAttachment(QList<QByteArray> reports, int paceMs,
                                         int inputReportLength)
    : reports_(std::move(reports))
    , pace_(paceMs)
    , inputReportLength_(inputReportLength) {}

void SimulatedAttachment::opened() {
    const std::lock_guard lock(mutex_);
    nextDue_ = SteadyClock::now() + pace_;
}

int SimulatedAttachment::read(QByteArray& buffer, int timeoutMs) {
    std::optional<TimePoint> deadline;
    if (timeoutMs >= 0)
        deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (pulled_)
            return -1;
        const TimePoint now = SteadyClock::now();
        // A due report goes before a pending interrupt, whose flag then stays set and ends a later
        // read.
        if (hasNextReport() && nextDue_ <= now)
            return deliver(buffer, now);
        // The exchange uses up the interrupt, so it ends one read only. A timeout of 0 polls: the
        // deadline has already passed here.
        if (std::exchange(interrupted_, false) || (deadline && *deadline <= now))
            return 0;
        const std::optional<TimePoint> wake = wakeTime(deadline);
        if (wake)
            changed_.wait_until(lock, *wake);
        else
            changed_.wait(lock);
    }
}

bool SimulatedAttachment::isPulled() const {
    const std::lock_guard lock(mutex_);
    return pulled_;
}

void SimulatedAttachment::interruptRead() {
    {
        const std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    changed_.notify_all();
}

void SimulatedAttachment::pull() {
    {
        const std::lock_guard lock(mutex_);
        pulled_ = true;
    }
    changed_.notify_all();
}

// A reader late by less than a pace keeps the sensor's steady rhythm; one
// that stayed away longer (the device closed, the program busy) gets the
// next report a pace from now rather than a burst of the ones it missed.
int SimulatedAttachment::deliver(QByteArray& buffer, TimePoint now) {
    // Byte 0 stays zero and the data starts at byte 1, so a report may hold at most
    // inputReportLength_ - 1 bytes; a shorter one is padded with zeros.
    buffer = QByteArray(inputReportLength_, '\0');
    const QByteArray& data = reports_.at(next_++);
    std::copy(data.begin(), data.end(), buffer.begin() + 1);
    nextDue_ += pace_;
    // With a pace of 1000 and a report due at 5000, a read at 5300 sets 6000; a read at 7200 finds
    // 6000 past and sets 8200.
    if (nextDue_ < now)
        nextDue_ = now + pace_;
    return inputReportLength_;
}

std::optional<SimulatedAttachment::TimePoint>
SimulatedAttachment::wakeTime(std::optional<TimePoint> deadline) const {
    if (hasNextReport() && (!deadline || nextDue_ < *deadline))
        return nextDue_;
    return deadline;
}

#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// One stay of a simulated device in the machine, from plug-in to pull-out.
// Its connections share one report queue, so opening the device again goes
// on where the last connection stopped; only a fresh plug-in starts the
// queue over. Reads run on a thread of their own while the UI thread opens
// and pulls the device, hence the lock.
class SimulatedAttachment {
public:
    SimulatedAttachment(QList<QByteArray> reports, int paceMs, int inputReportLength);

    // The next report falls due one pace after each opening.
    void opened();
    // Waits for the next report as a connection's read does; a pull-out
    // wakes a waiting read at once.
    int read(QByteArray& buffer, int timeoutMs);
    void interruptRead();
    bool isPulled() const;
    void pull();

private:
    using SteadyClock = std::chrono::steady_clock;
    using TimePoint = SteadyClock::time_point;

    bool hasNextReport() const { return next_ < reports_.size(); }
    int deliver(QByteArray& buffer, TimePoint now);
    // The earlier of the read's deadline (none: wait forever) and the next
    // report's due time.
    std::optional<TimePoint> wakeTime(std::optional<TimePoint> deadline) const;

    const QList<QByteArray> reports_;
    const std::chrono::milliseconds pace_;
    const int inputReportLength_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool pulled_ = false;
    bool interrupted_ = false;
    qsizetype next_ = 0;
    TimePoint nextDue_;
};

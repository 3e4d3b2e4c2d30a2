#include "ReportReader.h"

#include "platform/HidBackend.h"

#include <algorithm>
#include <utility>

namespace {

// A read waits for the next report however long it takes: stopping
// interrupts it, so the thread wakes only for reports.
constexpr int kWaitForReport = -1;
// The buffer for a device that does not tell its input report length: the
// largest full-speed report plus its report ID.
constexpr int kFallbackReportLength = 65;

int bufferLengthOf(const HidConnection& connection) {
    const int length = connection.inputReportLength();
    return length > 0 ? length : kFallbackReportLength;
}

} // namespace

ReportReader::ReportReader(HidConnection& connection, Delivery deliver)
    : connection_(connection)
    , deliver_(std::move(deliver))
    , bufferLength_(bufferLengthOf(connection)) {
    thread_ = std::thread([this] { run(); });
}

ReportReader::~ReportReader() {
    stop();
}

void ReportReader::stop() {
    std::unique_lock lock(mutex_);
    askToStop();
    // The thread may still be inside a read; whatever it reads from now on is
    // delivered here instead of through the event loop.
    while (!finished_ || pending_) {
        if (pending_) {
            const QByteArray report = std::move(*pending_);
            pending_.reset();
            lock.unlock();
            deliver(report);
            lock.lock();
        } else {
            changed_.wait(lock);
        }
    }
    lock.unlock();
    if (thread_.joinable())
        thread_.join();
}

void ReportReader::requestStop() {
    const std::lock_guard lock(mutex_);
    askToStop();
}

// With the lock held. A reader stopped before has been interrupted already,
// and its connection may be gone by now.
void ReportReader::askToStop() {
    if (!std::exchange(stopRequested_, true) && !finished_)
        connection_.interruptRead();
    changed_.notify_all();
}

bool ReportReader::isRunning() const {
    const std::lock_guard lock(mutex_);
    return !finished_;
}

void ReportReader::run() {
    QByteArray buffer;
    while (readOnce(buffer)) {
    }
    const std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
    if (readFailed_ && !stopRequested_)
        QMetaObject::invokeMethod(this, &ReportReader::readFailed, Qt::QueuedConnection);
}

// False when the thread is to end: asked to stop, or the device failed or
// went away.
bool ReportReader::readOnce(QByteArray& buffer) {
    {
        const std::lock_guard lock(mutex_);
        if (stopRequested_)
            return false;
    }
    buffer.fill('\0', bufferLength_);
    const int count = connection_.read(buffer, kWaitForReport);
    if (count < 0) {
        const std::lock_guard lock(mutex_);
        readFailed_ = true;
        return false;
    }
    if (count == 0)
        return true;
    // A copy of its own: the buffer is not shared with the UI thread.
    return handOver(QByteArray(buffer.constData(), std::min<qsizetype>(count, buffer.size())));
}

bool ReportReader::handOver(QByteArray report) {
    std::unique_lock lock(mutex_);
    pending_ = std::move(report);
    delivered_ = false;
    QMetaObject::invokeMethod(this, &ReportReader::deliverPending, Qt::QueuedConnection);
    changed_.wait(lock, [this] { return delivered_ || stopRequested_; });
    return !stopRequested_;
}

void ReportReader::deliverPending() {
    const std::optional<QByteArray> report = takePending();
    if (!report)
        return; // stop() got there first
    deliver(*report);
    bool stopRequested = false;
    {
        const std::lock_guard lock(mutex_);
        stopRequested = stopRequested_;
    }
    // The handler detached itself: the thread left its wait without reading
    // again, so this join is short.
    if (stopRequested && thread_.joinable())
        thread_.join();
}

void ReportReader::deliver(const QByteArray& report) {
    // Releases the thread even when the handler throws: the exception goes on
    // to the application's event boundary, and reading must not hang on it.
    struct Done {
        ReportReader& reader;
        ~Done() {
            reader.delivering_ = false;
            const std::lock_guard lock(reader.mutex_);
            reader.delivered_ = true;
            reader.changed_.notify_all();
        }
    };
    delivering_ = true;
    const Done done{*this};
    deliver_(report);
}

std::optional<QByteArray> ReportReader::takePending() {
    const std::lock_guard lock(mutex_);
    std::optional<QByteArray> report = std::move(pending_);
    pending_.reset();
    return report;
}

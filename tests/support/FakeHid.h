#pragma once

#include "platform/HidBackend.h"

#include <QHash>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// One device's end of the wire, shared by the test and the connection the
// device object owns. Reports wait here like in the driver's input buffer.
class FakeLine {
public:
    explicit FakeLine(int inputLength = 9, int outputLength = 9)
        : inputLength_(inputLength)
        , outputLength_(outputLength) {}

    void push(const QByteArray& report) {
        const std::lock_guard lock(mutex_);
        reports_.push_back(report);
        changed_.notify_all();
    }
    // Every read from now on fails as if the device had gone.
    void fail() { setFailed(true); }
    void repair() { setFailed(false); }
    void failWritesWith(const HidError& error) { writeError_ = error; }

    // Blocks the test until the reader has taken count reports off the line.
    bool waitTaken(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return taken_ >= count; });
    }
    int taken() const {
        const std::lock_guard lock(mutex_);
        return taken_;
    }
    int queued() const {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(reports_.size());
    }
    // Sizes of the buffers reads were handed, and whether each came zeroed.
    QList<int> bufferSizes() const {
        const std::lock_guard lock(mutex_);
        return bufferSizes_;
    }
    bool buffersCameZeroed() const {
        const std::lock_guard lock(mutex_);
        return buffersZeroed_;
    }

    // The test's handler says when it runs, so reads made meanwhile show.
    std::atomic<bool> handlerRunning{false};
    std::atomic<int> readsWhileHandlerRan{0};

    QList<QByteArray> writes; // the UI thread's only

    int read(QByteArray& buffer, int timeoutMs) {
        if (handlerRunning)
            ++readsWhileHandlerRan;
        std::unique_lock lock(mutex_);
        bufferSizes_.append(static_cast<int>(buffer.size()));
        buffersZeroed_ = buffersZeroed_ && buffer.count('\0') == buffer.size();
        timeouts_.append(timeoutMs);
        const auto ended = [&] { return failed_ || interrupted_ || !reports_.empty(); };
        // A wait without a deadline that nothing ends would hang the test: it
        // gives up after a while and is counted.
        const auto limit =
            timeoutMs < 0 ? std::chrono::milliseconds(10000) : std::chrono::milliseconds(timeoutMs);
        if (!changed_.wait_for(lock, limit, ended) && timeoutMs < 0)
            ++stranded_;
        if (failed_)
            return -1;
        if (reports_.empty()) {
            interrupted_ = false;
            return 0;
        }
        const QByteArray report = reports_.front();
        reports_.pop_front();
        const qsizetype count = std::min(report.size(), buffer.size());
        std::copy_n(report.constData(), count, buffer.data());
        ++taken_;
        changed_.notify_all();
        return static_cast<int>(count);
    }
    void interruptRead() {
        const std::lock_guard lock(mutex_);
        interrupted_ = true;
        changed_.notify_all();
    }
    // The time-out of every read so far, and how many reads without one had
    // to give up on their own.
    QList<int> timeouts() const {
        const std::lock_guard lock(mutex_);
        return timeouts_;
    }
    int strandedReads() const {
        const std::lock_guard lock(mutex_);
        return stranded_;
    }
    std::optional<HidError> write(const QByteArray& report) {
        writes.append(report);
        return writeError_;
    }
    int inputLength() const { return inputLength_; }
    int outputLength() const { return outputLength_; }

private:
    void setFailed(bool failed) {
        const std::lock_guard lock(mutex_);
        failed_ = failed;
        changed_.notify_all();
    }

    const int inputLength_;
    const int outputLength_;
    std::optional<HidError> writeError_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> reports_;
    bool failed_ = false;
    bool interrupted_ = false;
    int taken_ = 0;
    QList<int> timeouts_;
    int stranded_ = 0;
    QList<int> bufferSizes_;
    bool buffersZeroed_ = true;
};

class FakeConnection : public HidConnection {
public:
    explicit FakeConnection(std::shared_ptr<FakeLine> line)
        : line_(std::move(line)) {}

    int read(QByteArray& buffer, int timeoutMs) override { return line_->read(buffer, timeoutMs); }
    void interruptRead() override { line_->interruptRead(); }
    std::optional<HidError> write(const QByteArray& report) override {
        return line_->write(report);
    }
    int inputReportLength() const override { return line_->inputLength(); }
    int outputReportLength() const override { return line_->outputLength(); }

private:
    std::shared_ptr<FakeLine> line_;
};

// The machine's devices as the test plugs and pulls them. A device plugged
// without a line cannot be opened for reading and writing.
class FakeBackend : public HidBackend {
public:
    static HidDeviceInfo device(const QString& path, const QString& product) {
        HidDeviceInfo info;
        info.path = path;
        info.product = product;
        return info;
    }

    void plug(const HidDeviceInfo& info, std::shared_ptr<FakeLine> line = {}) {
        devices_.append(info);
        if (line)
            lines_.insert(info.path, std::move(line));
    }
    void unplug(const QString& path) {
        devices_.removeIf([&](const HidDeviceInfo& info) { return info.path == path; });
        lines_.remove(path);
    }
    void announce() { Q_EMIT devicesChanged(); }

    QList<HidDeviceInfo> enumerate() override { return devices_; }
    std::unique_ptr<HidConnection> open(const QString& path) override {
        const std::shared_ptr<FakeLine> line = lines_.value(path);
        if (!line)
            return nullptr;
        return std::make_unique<FakeConnection>(line);
    }

private:
    QList<HidDeviceInfo> devices_;
    QHash<QString, std::shared_ptr<FakeLine>> lines_;
};

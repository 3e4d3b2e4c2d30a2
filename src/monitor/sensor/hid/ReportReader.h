#pragma once

#include <QByteArray>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class HidConnection;

// The read thread of one attached device. It reads input reports and hands
// each one to the thread this object lives in (the UI thread), then waits
// until that delivery has returned before it reads again.
//
// The hand-over goes through a one-report mailbox rather than a blocking
// queued call, so the UI thread can stop the reader at any moment without
// waiting on a thread that waits on it: stopping delivers whatever sits in
// the mailbox right there, then joins.
class ReportReader : public QObject {
    Q_OBJECT

public:
    // Called on the UI thread with one whole report, report ID first.
    using Delivery = std::function<void(const QByteArray& report)>;

    // Starts the thread at once.
    ReportReader(HidConnection& connection, Delivery deliver);
    ~ReportReader() override;

    // Stops the thread, delivers a report it is handing over at this moment,
    // and joins it. Not from inside a delivery: use requestStop() there.
    void stop();
    // From inside a delivery: the thread reads nothing more and is joined as
    // soon as the delivery returns.
    void requestStop();

    // False once the thread has ended, asked to or because the device failed.
    bool isRunning() const;
    bool isDelivering() const { return delivering_; }

Q_SIGNALS:
    // The thread ended because a read failed, not because it was asked to.
    void readFailed();

private:
    void askToStop();
    void run();
    bool readOnce(QByteArray& buffer);
    bool handOver(QByteArray report);
    void deliverPending();
    void deliver(const QByteArray& report);
    std::optional<QByteArray> takePending();

    HidConnection& connection_;
    const Delivery deliver_;
    const int bufferLength_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<QByteArray> pending_;
    bool delivered_ = false;
    bool stopRequested_ = false;
    bool readFailed_ = false;
    bool finished_ = false;

    bool delivering_ = false; // UI thread only
    std::thread thread_;
};

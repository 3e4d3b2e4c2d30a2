#pragma once

#include "platform/HidBackend.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class ReportReader;

// How often, and how far apart, a device whose reads failed is opened again
// before it is given up.
struct ReopenSchedule {
    int attempts = 5;
    int intervalMs = 1000;
};

// One HID device of the controller's list. While a data handler is attached
// a read thread of its own reads input reports and hands each one to the UI
// thread, waiting until the handler has returned.
class HidDevice : public QObject {
    Q_OBJECT

public:
    // The data bytes follow the report ID; size counts only them.
    using DataHandler =
        std::function<void(HidDevice* device, quint8 reportId, const quint8* data, quint16 size)>;

    // A new connection to the same device; null when it cannot be opened.
    using Reopen = std::function<std::unique_ptr<HidConnection>()>;

    // connection is null when the device could not be opened for reading and
    // writing. Without `reopen` a failed read is given up at once.
    HidDevice(HidDeviceInfo info, std::unique_ptr<HidConnection> connection, Reopen reopen = {},
              ReopenSchedule schedule = {}, QObject* parent = nullptr);
    // Not while delivering: the delivery below would return into a freed
    // device.
    ~HidDevice() override;

    const HidDeviceInfo& info() const { return info_; }
    QString productName() const { return info_.product; }
    QString vendorName() const { return info_.manufacturer; }
    QString serialNumber() const { return info_.serial; }
    quint16 vendorId() const { return info_.vendorId; }
    quint16 productId() const { return info_.productId; }
    quint16 version() const { return info_.version; }

    bool hasReadWriteAccess() const { return connection_ != nullptr; }
    int inputReportLength() const;
    int outputReportLength() const;

    // A handler attaches it and starts the read thread (one at most; a new
    // handler while attached only takes the old one's place). An empty one
    // detaches it and stops and joins the thread; a report being handed over
    // at that moment is still delivered first. Both may be called from inside
    // the handler, and from an event loop it runs (a message box). A device
    // without read and write access keeps the handler but reads nothing.
    void setOnData(DataHandler handler);
    // A handler is set. It stays set when the read thread ends because the
    // device failed or went away; only detaching clears it. While it is set,
    // a failed read is followed by new connections on the schedule, until
    // one reads a report again or the attempts run out (readingLost).
    bool isAttached() const;
    // The read thread runs.
    bool isReading() const;
    // A call of the handler is on the stack, with any event loop it runs.
    bool isDelivering() const { return deliveries_ > 0; }

    // Writes one output report (report ID first) synchronously; empty on
    // success. Without read and write access the write fails with EACCES.
    std::optional<HidError> write(const QByteArray& report);

Q_SIGNALS:
    // Reads failed and every new connection failed too: nothing will be read
    // until someone attaches a handler again.
    void readingLost();
    // The outermost call of the handler has returned. The delivery is still
    // unwinding when this is emitted: whoever frees the device in answer must
    // do so through a queued connection.
    void deliveryEnded();

private:
    void startReading();
    void stopReading();
    void freeStoppedReaders();
    void onReport(const QByteArray& report);
    void readFailed();
    void reopen();

    HidDeviceInfo info_;
    std::unique_ptr<HidConnection> connection_;
    DataHandler handler_;
    Reopen reopen_;
    ReopenSchedule schedule_;
    QTimer reopenTimer_;
    // Since the last report read.
    int reopenAttempts_ = 0;
    std::unique_ptr<ReportReader> reader_;
    // Stopped while their delivery was on the stack; freed once it returned.
    std::vector<std::unique_ptr<ReportReader>> stoppedReaders_;
    int deliveries_ = 0;
};

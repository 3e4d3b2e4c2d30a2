#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// One HID device as the enumeration sees it.
struct HidDeviceInfo {
    QString path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 version = 0; // the device release number
    QString product;
    QString manufacturer;
    QString serial;
    int inputReportLength = 0;  // report ID included
    int outputReportLength = 0; // report ID included
};

// Why a write failed: the system's error code and its text.
struct HidError {
    int code = 0;
    QString text;
};

// An opened device. Reads may run on a thread of their own; writes come
// from the UI thread.
class HidConnection {
public:
    virtual ~HidConnection() = default;

    // Reads one input report (report ID first) into buffer. Returns the number
    // of bytes read, 0 on time-out or interruption, -1 when the device failed
    // or went away. A negative time-out waits until one of those happens.
    virtual int read(QByteArray& buffer, int timeoutMs) = 0;
    // From any thread: a read waiting now returns 0 soon, or else the next read
    // does. A reader can wait without a deadline and still be stopped.
    virtual void interruptRead() = 0;
    // Writes one output report (report ID first); empty on success.
    virtual std::optional<HidError> write(const QByteArray& report) = 0;
    virtual int inputReportLength() const = 0;
    virtual int outputReportLength() const = 0;
};

// Access to the HID devices of the machine.
class HidBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<HidDeviceInfo> enumerate() = 0;
    // Null when the device cannot be opened for reading and writing.
    virtual std::unique_ptr<HidConnection> open(const QString& path) = 0;

Q_SIGNALS:
    // A device was plugged in or pulled out; enumerate() is already current.
    void devicesChanged();
};

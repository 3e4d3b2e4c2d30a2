#pragma once

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct _UMockdevTestbed;

// A USB HID device as the testbed fakes it.
struct FakeHidDevice {
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 version = 0;
    QString manufacturer;
    QString product; // empty: the device has no product string
    QString serial;
    QByteArray descriptor;
};
Q_DECLARE_METATYPE(FakeHidDevice)

// Fakes hidraw nodes with umockdev: sysfs, udev events and a node that is a
// pseudo-terminal, whose other side plays the device. The test process must
// run under umockdev-wrapper. Make the testbed before anything that asks
// udev or hidapi, and drop those before the testbed.
class HidrawTestbed {
public:
    HidrawTestbed();
    ~HidrawTestbed();

    HidrawTestbed(const HidrawTestbed&) = delete;
    HidrawTestbed& operator=(const HidrawTestbed&) = delete;

    // True when the preload library redirects this process to the testbed.
    static bool redirectsThisProcess();

    // Adds the device with its USB parents and announces it; returns its
    // node path, a new /dev/hidrawN each time.
    QString plug(const FakeHidDevice& device);
    // Announces the removal and takes the device out of sysfs.
    void unplug(const QString& nodePath);
    // Cuts the line to the node as a vanished device does: reads and writes
    // of open handles fail from then on.
    void hangUp(const QString& nodePath);

    // Bytes the device sends, as the kernel hands them to a reader.
    void deliverInput(const QString& nodePath, const QByteArray& bytes);
    // The next length bytes written to the node; fewer if none come in time.
    QByteArray takeOutput(const QString& nodePath, int length);

private:
    int deviceSide(const QString& nodePath);

    _UMockdevTestbed* testbed_;
    QHash<QString, QStringList> sysPaths_; // per node, the node first, its USB device last
    int plugged_ = 0;
};

#pragma once

#include "UdevHandles.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

// Watches udev for hidraw nodes coming and going. udev announces a device
// only after it has finished with it (node created and permissions set, or
// the device gone from sysfs), so a listing taken on the signal is current.
class HidrawMonitor : public QObject {
    Q_OBJECT

public:
    // Without udev (no netlink socket, as in some containers) it stays
    // silent: devices present are still listed, only hot-plug goes unseen.
    explicit HidrawMonitor(QObject* parent = nullptr);
    ~HidrawMonitor() override;

Q_SIGNALS:
    // One or more hidraw nodes were added or removed.
    void changed();

private:
    void drainEvents();

    UdevContext udev_;
    UdevMonitor monitor_;
    std::unique_ptr<QSocketNotifier> notifier_; // goes before the socket it watches
};

#pragma once

#include "HidDevice.h"

#include <QObject>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class HidBackend;

// Keeps the list of the machine's HID devices, current with every plug and
// unplug, and lends its device objects out.
class HidController : public QObject {
    Q_OBJECT

public:
    // Posts itself one device-change notice, handled as soon as the event
    // loop runs.
    explicit HidController(HidBackend* backend, QObject* parent = nullptr);
    // Not from inside a device's handler.
    ~HidController() override;

    // Calls visit(device, index) for each device present, in enumeration
    // order, until it returns false.
    void enumerate(const std::function<bool(HidDevice* device, int index)>& visit);
    int count() const;

    // Null for an index out of range. A checked-out device outlives the list
    // it came from until it is released.
    HidDevice* checkOut(int index);
    // For the devices opened from now on.
    void setReopenSchedule(ReopenSchedule schedule) { reopenSchedule_ = schedule; }

    // Returns a checked-out device: its read thread stops. A device that has
    // left the list since is freed, though not before a report it is handing
    // to its handler has been handled. Null and unknown devices are ignored.
    void release(HidDevice* device);

Q_SIGNALS:
    // The list is current again after a device arrived or left (and once at
    // start).
    void DeviceChange();

private:
    void refresh();
    void retireDevices();
    void openDevices();
    void discard(std::unique_ptr<HidDevice> device);
    void freeDiscarded();

    HidBackend* backend_;
    ReopenSchedule reopenSchedule_;
    std::vector<std::unique_ptr<HidDevice>> devices_;
    std::vector<std::unique_ptr<HidDevice>> retired_;
    // Let go of while delivering; freed once the delivery has returned.
    std::vector<std::unique_ptr<HidDevice>> discarded_;
    std::unordered_set<const HidDevice*> checkedOut_;
};

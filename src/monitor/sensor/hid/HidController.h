#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class HidBackend;
class HidDevice;

// Keeps the list of the machine's HID devices, current with every plug and
// unplug, and lends its device objects out.
class HidController : public QObject {
    Q_OBJECT

public:
    // Posts itself one device-change notice, handled as soon as the event
    // loop runs.
    explicit HidController(HidBackend* backend, QObject* parent = nullptr);
    ~HidController() override;

    // Calls visit(device, index) for each device present, in enumeration
    // order, until it returns false.
    void enumerate(const std::function<bool(HidDevice* device, int index)>& visit);
    int count() const;

    // Null for an index out of range.
    HidDevice* checkOut(int index);
    // Returns a checked-out device: its read thread stops. A device that has
    // left the list since is freed.
    void release(HidDevice* device);

Q_SIGNALS:
    // The list is current again after a device arrived or left (and once at
    // start).
    void DeviceChange();

private:
    void refresh();

    HidBackend* backend_;
    std::vector<std::unique_ptr<HidDevice>> devices_;
    std::vector<std::unique_ptr<HidDevice>> retired_;
};

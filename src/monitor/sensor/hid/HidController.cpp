#include "HidController.h"

#include "HidDevice.h"

#include <algorithm>

HidController::HidController(HidBackend* backend, QObject* parent)
    : QObject(parent)
    , backend_(backend) {
    if (backend_)
        connect(backend_, &HidBackend::devicesChanged, this, &HidController::refresh);
    // The first list comes once the event loop runs, so whoever listens has
    // been wired up by then.
    QMetaObject::invokeMethod(this, &HidController::refresh, Qt::QueuedConnection);
}

HidController::~HidController() = default;

void HidController::enumerate(const std::function<bool(HidDevice* device, int index)>& visit) {
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        if (!visit(devices_[i].get(), static_cast<int>(i)))
            return;
    }
}

int HidController::count() const {
    return static_cast<int>(devices_.size());
}

HidDevice* HidController::checkOut(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    HidDevice* device = devices_[static_cast<std::size_t>(index)].get();
    checkedOut_.insert(device);
    return device;
}

void HidController::release(HidDevice* device) {
    const auto owns = [device](const std::unique_ptr<HidDevice>& d) { return d.get() == device; };
    const auto retired = std::find_if(retired_.begin(), retired_.end(), owns);
    if (retired != retired_.end()) {
        // Taken out of the list first: the report delivered while stopping may
        // run code that calls back in here.
        std::unique_ptr<HidDevice> gone = std::move(*retired);
        retired_.erase(retired);
        checkedOut_.erase(device);
        gone->setOnData({});
        discard(std::move(gone));
        return;
    }
    if (std::none_of(devices_.begin(), devices_.end(), owns))
        return;
    checkedOut_.erase(device);
    device->setOnData({});
}

void HidController::refresh() {
    retireDevices();
    openDevices();
    Q_EMIT DeviceChange();
}

void HidController::retireDevices() {
    for (std::unique_ptr<HidDevice>& device : devices_) {
        if (checkedOut_.contains(device.get()))
            retired_.push_back(std::move(device));
        else
            discard(std::move(device));
    }
    devices_.clear();
}

void HidController::openDevices() {
    if (!backend_)
        return;
    for (const HidDeviceInfo& info : backend_->enumerate()) {
        std::unique_ptr<HidConnection> connection = backend_->open(info.path);
        HidDevice::Reopen reopen = [backend = backend_, path = info.path] {
            return backend->open(path);
        };
        devices_.push_back(std::make_unique<HidDevice>(info, std::move(connection),
                                                       std::move(reopen), reopenSchedule_));
    }
}

void HidController::discard(std::unique_ptr<HidDevice> device) {
    if (!device->isDelivering())
        return; // freed right here
    // Let go of from inside its own handler, or from a message box the
    // handler opened: the delivery below would return into a freed device.
    // Queued, so that the delivery has unwound by the time it is freed.
    connect(device.get(), &HidDevice::deliveryEnded, this, &HidController::freeDiscarded,
            Qt::QueuedConnection);
    discarded_.push_back(std::move(device));
}

void HidController::freeDiscarded() {
    std::erase_if(discarded_,
                  [](const std::unique_ptr<HidDevice>& device) { return !device->isDelivering(); });
}

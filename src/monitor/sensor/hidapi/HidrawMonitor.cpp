/*
 * Turns udev's hidraw events into a single changed signal. The constructor builds context, monitor
 * and socket notifier in that order and stops at the first step that fails; from then on the event
 * loop calls drainEvents when the socket has data.
 */
#include "HidrawMonitor.h"

#include <QSocketNotifier>

#include <cstring>

namespace {

bool isPlugOrUnplug(udev_device* device) {
    const char* action = udev_device_get_action(device);
    // Other actions, such as "change", leave the set of nodes as it was.
    return action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0);
}

} // namespace

HidrawMonitor::HidrawMonitor(QObject* parent)
    : QObject(parent)
    , udev_(udev_new()) {
    if (!udev_)
        return;
    monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
    // The filter goes in before receiving starts, so events of other subsystems are not queued.
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_.get()) < 0) {
        monitor_.reset();
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_.get()),
                                                  QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &HidrawMonitor::drainEvents);
}

HidrawMonitor::~HidrawMonitor() = default;

void HidrawMonitor::drainEvents() {
    // One notice for all the events already queued: a device with several
    // nodes then costs the listeners fewer rebuilds.
    bool changedNodes = false;
    while (UdevDevice device{udev_monitor_receive_device(monitor_.get())})
        changedNodes = isPlugOrUnplug(device.get()) || changedNodes;
    if (changedNodes)
        emit changed();
}

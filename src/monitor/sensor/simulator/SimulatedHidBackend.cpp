/*
 * Plays a scenario's devices and its timed plug and unplug events as a HID backend. Each device
 * has a socket whose attachment exists only while it is plugged in; listing and opening go by that
 * pointer. A single-shot timer is set for the next event, plays what is due and is set again until
 * the events run out. Scheduled events and direct calls take the same path through plugNow and
 * unplugNow, which signal only a real change.
 */
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedAttachment.h"
#include "monitor/sensor/simulator/SimulatedConnection.h"

#include <algorithm>

namespace {

// The device's index follows, so the third device is "simulator:2".
const QString PathPrefix = QStringLiteral("simulator:");

std::shared_ptr<SimulatedAttachment> PlugIn(const ScenarioDevice& device) {
    return std::make_shared<SimulatedAttachment>(device.reports, device.paceMs,
                                                 device.info.inputReportLength);
}

} // namespace

SimulatedHidBackend::SimulatedHidBackend(Scenario scenario, QObject* parent)
    : HidBackend(parent)
    , events_(std::move(scenario.events)) {
    for (ScenarioDevice& device : scenario.devices)
        sockets_.append({std::move(device), nullptr});
    // Stable, so events of the same millisecond keep the scenario's order: an unplug and a plug
    // both at 500 play as written. It has to come before plugInitially, which takes the first
    // event found for a device as its earliest.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.atMs < b.atMs; });
    plugInitially();

    eventTimer_.setSingleShot(true);
    eventTimer_.setTimerType(Qt::PreciseTimer);
    connect(&eventTimer_, &QTimer::timeout, this, &SimulatedHidBackend::playDueEvents);
    // Started before scheduling, which measures the remaining time against this clock.
    sinceStart_.start();
    scheduleNextEvent();
}

SimulatedHidBackend::~SimulatedHidBackend() = default;

std::unique_ptr<SimulatedHidBackend> SimulatedHidBackend::fromScenarioFile(const QString& path,
                                                                           QString* error) {
    std::optional<Scenario> scenario = ReadScenarioFile(path, error);
    if (!scenario)
        return nullptr;
    return std::make_unique<SimulatedHidBackend>(std::move(*scenario));
}

QString SimulatedHidBackend::devicePath(int deviceIndex) {
    return PathPrefix + QString::number(deviceIndex);
}

QList<HidDeviceInfo> SimulatedHidBackend::enumerate() {
    QList<HidDeviceInfo> present;
    for (qsizetype i = 0; i < sockets_.size(); ++i) {
        if (sockets_.at(i).attachment == nullptr)
            continue;
        // A copy, so the path is filled in for the caller without touching the scenario's device.
        HidDeviceInfo info = sockets_.at(i).device.info;
        info.path = devicePath(static_cast<int>(i));
        present.append(info);
    }
    return present;
}

std::unique_ptr<HidConnection> SimulatedHidBackend::open(const QString& path) {
    const int index = indexOfPath(path);
    if (index < 0)
        return nullptr;
    const Socket& socket = sockets_.at(index);
    if (socket.attachment == nullptr || !socket.device.openable)
        return nullptr;
    // Restarts the pace on the shared attachment, so the next report comes one pace from now, also
    // for a connection opened earlier.
    socket.attachment->opened();
    const HidDeviceInfo& info = socket.device.info;
    return std::make_unique<SimulatedConnection>(socket.attachment, info.inputReportLength,
                                                 info.outputReportLength, socket.device.writesPath);
}

void SimulatedHidBackend::unplugNow(int deviceIndex) {
    if (deviceIndex < 0 || deviceIndex >= sockets_.size())
        return;
    // The move empties the socket before the signal, so a slot that enumerates no longer finds the
    // device. The local pointer keeps the attachment alive for pull, and a second unplug finds
    // null and stays silent.
    std::shared_ptr<SimulatedAttachment> attachment = std::move(sockets_[deviceIndex].attachment);
    if (attachment == nullptr)
        return;
    attachment->pull();
    emit devicesChanged();
}

void SimulatedHidBackend::plugNow(int deviceIndex) {
    if (deviceIndex < 0 || deviceIndex >= sockets_.size())
        return;
    Socket& socket = sockets_[deviceIndex];
    if (socket.attachment != nullptr)
        return;
    // Connections from before the pull-out keep the old attachment and go on failing; they have to
    // be opened again to reach this one.
    socket.attachment = PlugIn(socket.device);
    emit devicesChanged();
}

// Plugging in a device that is already there would mean nothing, so a
// device whose first event is a plug-in is taken to join later.
void SimulatedHidBackend::plugInitially() {
    for (qsizetype i = 0; i < sockets_.size(); ++i) {
        const auto first = std::find_if(events_.cbegin(), events_.cend(),
                                        [i](const ScenarioEvent& e) { return e.deviceIndex == i; });
        const bool joinsLater = first != events_.cend() && first->plugIn;
        if (!joinsLater)
            sockets_[i].attachment = PlugIn(sockets_.at(i).device);
    }
}

void SimulatedHidBackend::playDueEvents() {
    // Read once for the whole pass; an event that falls due meanwhile is caught by the
    // rescheduling below.
    const qint64 elapsedMs = sinceStart_.elapsed();
    while (nextEvent_ < events_.size() && events_.at(nextEvent_).atMs <= elapsedMs) {
        // The index moves on before the event is played, so the event already counts as done when
        // its signal goes out.
        const ScenarioEvent& event = events_.at(nextEvent_++);
        if (event.plugIn)
            plugNow(event.deviceIndex);
        else
            unplugNow(event.deviceIndex);
    }
    scheduleNextEvent();
}

void SimulatedHidBackend::scheduleNextEvent() {
    if (nextEvent_ >= events_.size())
        return;
    const qint64 remainingMs = events_.at(nextEvent_).atMs - sinceStart_.elapsed();
    // An event at 1500 seen at 1200 waits 300 ms; seen at 1600 it gives -100, raised to 0, and
    // plays on the next pass of the event loop.
    eventTimer_.start(static_cast<int>(std::max<qint64>(remainingMs, 0)));
}

int SimulatedHidBackend::indexOfPath(const QString& path) const {
    for (qsizetype i = 0; i < sockets_.size(); ++i) {
        // Compares whole paths instead of parsing the number, so "simulator:02" matches nothing.
        if (devicePath(static_cast<int>(i)) == path)
            return static_cast<int>(i);
    }
    return -1;
}

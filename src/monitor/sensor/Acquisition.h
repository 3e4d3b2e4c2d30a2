#pragma once

#include "SensorLinkState.h"
#include "hid/HidDevice.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

class Clock;
class SensorLink;
struct SensorStrings;
struct SensorWidgets;

// One entry of the device list: its position, its device object and whether
// its text names a sensor.
struct DeviceEntry {
    int index = 0;
    HidDevice* device = nullptr;
    bool sensor = false;
};

// Starting and stopping the readings of the selected sensor, the elapsed
// time and progress while they run, and the two sliders of the sensor page.
// The state of an acquisition is the start button's caption.
class Acquisition : public QObject {
    Q_OBJECT

public:
    // The selected entry of the device list, if any.
    using Selection = std::function<std::optional<DeviceEntry>()>;

    Acquisition(const SensorWidgets& widgets, SensorLink& link, const SensorStrings& strings,
                const Clock& clock, HidDevice::DataHandler onData, QObject* parent = nullptr);

    void setSelection(Selection selection) { selection_ = std::move(selection); }
    bool isAcquiring() const;

    void RDbuttonClick();
    void Timer1Timer();
    void TrackBarRitardoChange();
    void TrackBarCalibChange();

    // Every device object went back to the controller, which stopped their
    // read threads: a running acquisition has ended with them.
    void devicesReleased();
    // Shows the state texts again in the active language.
    void showStateTexts();
    // The idle values are on show since the last acquisition ended.
    bool idleShown() const { return idleShown_; }

private:
    void start();
    void stop();
    void showStopped();
    void showIdleValues();
    void detachRunning();
    std::optional<DeviceEntry> selected() const;

    const SensorWidgets& w_;
    SensorLink& link_;
    SensorLinkState& state_;
    const SensorStrings& strings_;
    const Clock& clock_;
    HidDevice::DataHandler onData_;
    Selection selection_;
    // The device whose readings flow, whatever entry is selected now.
    HidDevice* running_ = nullptr;
    bool idleShown_ = false;
};

#pragma once

#include "SensorLinkState.h"
#include "hid/HidDevice.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

class Clock;
class TrayPresence;
struct MainStrings;
struct MainWidgets;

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
    // Answers owned by other rooms; each is used only when set.
    struct Hooks {
        // The selected entry of the device list, if any.
        std::function<std::optional<DeviceEntry>()> selectedEntry;
        // Moves a fixed time window of the chart along.
        std::function<void()> AggiornaAsseO;
    };

    Acquisition(const MainWidgets& widgets, SensorLinkState& state, const MainStrings& strings,
                const Clock& clock, TrayPresence& tray, HidDevice::DataHandler onData,
                QObject* parent = nullptr);

    Hooks& hooks() { return hooks_; }
    // When the current or last acquisition started; invalid before the first.
    QDateTime startedAt() const { return InizioAcquisizione; }
    bool isAcquiring() const;

    void RDbuttonClick();
    void Timer1Timer();
    void TrackBarRitardoChange();
    void TrackBarCalibChange();

    // Every device object went back to the controller, which stopped their
    // read threads: a running acquisition has ended with them.
    void devicesReleased();
    // Shows the state texts again in the active language.
    void showStateTexts(int language);

private:
    void start();
    void stop();
    void showStopped();
    void showIdleValues();
    void detachRunning();
    std::optional<DeviceEntry> selected() const;

    const MainWidgets& w_;
    SensorLinkState& state_;
    const MainStrings& strings_;
    const Clock& clock_;
    TrayPresence& tray_;
    HidDevice::DataHandler onData_;
    Hooks hooks_;
    // The device whose readings flow, whatever entry is selected now.
    HidDevice* running_ = nullptr;
    QDateTime InizioAcquisizione;
    bool idleShown_ = false;
};

#pragma once

#include "SensorLinkState.h"
#include "TDispInfoForm.h"
#include "hid/HidDevice.h"

#include <QDateTime>
#include <QObject>

#include <optional>

class Clock;
class Prompts;
class SensorLink;
struct SensorStrings;
struct SensorWidgets;

// Starting and stopping the readings of the selected sensor, the elapsed
// time and progress while they run, and the two sliders of the sensor page.
// The state of an acquisition is the start button's caption.
class Acquisition : public QObject {
    Q_OBJECT

public:
    // The entry selected in `deviceList` is the one started.
    Acquisition(const SensorWidgets& widgets, SensorLink& link, const SensorStrings& strings,
                const Clock& clock, Prompts& prompts, const TDispInfoForm& deviceList,
                HidDevice::DataHandler onData, QObject* parent = nullptr);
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

protected:
    // Brings the elapsed time up to date when its field comes into sight.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showElapsed();
    void start();
    void stop();
    void showStopped();
    void readingLost();
    void showIdleValues();
    void detachRunning();
    std::optional<DeviceEntry> selected() const;

    const SensorWidgets& w_;
    SensorLink& link_;
    const SensorLinkState& state_;
    const SensorStrings& strings_;
    const Clock& clock_;
    Prompts& prompts_;
    const TDispInfoForm& deviceList_;
    HidDevice::DataHandler onData_;
    // The device whose readings flow, whatever entry is selected now.
    HidDevice* running_ = nullptr;
    bool idleShown_ = false;
};

#pragma once

#include "SensorCommandBytes.h"
#include "SensorLink.h"
#include "hid/HidDevice.h"

#include <QObject>

#include <functional>

class Prompts;
struct SensorWidgets;

// Sends the window's sensor settings to the current device as one output
// report, by the user's buttons or at the first report of an acquisition.
class SensorCommand : public QObject {
    Q_OBJECT

public:
    // isAcquiring tells whether readings are meant to flow now.
    SensorCommand(const SensorWidgets& widgets, SensorLink& link, Prompts& prompts,
                  HidDevice::DataHandler onData, std::function<bool()> isAcquiring,
                  QObject* parent = nullptr);

    void InviaAlSensore(const QByteArray& data);
    void InviaImpostazioni();

private:
    SensorSettings windowSettings() const;

    const SensorWidgets& w_;
    SensorLink& link_;
    const SensorLinkState& state_;
    Prompts& prompts_;
    HidDevice::DataHandler onData_;
    std::function<bool()> isAcquiring_;
};

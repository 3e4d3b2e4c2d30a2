#pragma once

#include "Acquisition.h"
#include "SensorLinkState.h"

#include <QObject>

#include <functional>
#include <optional>

class HidController;
class TDispInfoForm;
struct MainStrings;
struct MainWidgets;

// Lists every HID device present, picks the first sensor, and puts the
// window in the state of the model selected. The list lives in the device
// information dialog.
class DeviceDiscovery : public QObject {
    Q_OBJECT

public:
    // Answers owned by other rooms; each is used only when set.
    struct Hooks {
        // The chart's title follows its series toggles.
        std::function<void()> AggiornaTitoloGrafico;
        // The user's wish for the humidity icon.
        std::function<bool()> IconaRHVoluta;
    };

    DeviceDiscovery(const MainWidgets& widgets, SensorLinkState& state, const MainStrings& strings,
                    HidController& controller, Acquisition& acquisition, QObject* parent = nullptr);

    Hooks& hooks() { return hooks_; }
    // Until the dialog exists, device changes are only logged.
    void setDialog(TDispInfoForm* dialog);
    std::optional<DeviceEntry> selectedEntry() const;

    void HidCtlDeviceChange();
    bool HidCtlEnumerate(HidDevice* device, int index);
    void ListaDeviceClick();

private:
    void releaseAll();
    void selectFirstSensor();
    void showHumidityModel();
    void showTemperatureModel(bool bluetooth);
    void showNotASensor();
    void showHumidityElements(bool shown);
    void enableStart();
    void writeInfo(const HidDevice& device);

    const MainWidgets& w_;
    SensorLinkState& state_;
    const MainStrings& strings_;
    HidController& controller_;
    Acquisition& acquisition_;
    Hooks hooks_;
    TDispInfoForm* dialog_ = nullptr;
};

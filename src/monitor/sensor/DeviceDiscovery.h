#pragma once

#include "Acquisition.h"

#include <QObject>

#include <optional>

class HidController;
class SensorLink;
class TDispInfoForm;
struct SensorStrings;
struct SensorWidgets;

// Lists every HID device present, picks the first sensor, and puts the
// window in the state of the model selected. The list lives in the device
// information dialog.
class DeviceDiscovery : public QObject {
    Q_OBJECT

public:
    DeviceDiscovery(const SensorWidgets& widgets, SensorLink& link, const SensorStrings& strings,
                    HidController& controller, TDispInfoForm& dialog, Acquisition& acquisition,
                    QObject* parent = nullptr);

    void HidCtlDeviceChange();
    bool HidCtlEnumerate(HidDevice* device, int index);
    void ListaDeviceClick();

private:
    // Every device goes back, and the list is made again from what is
    // present now.
    void relist();
    void releaseAll();
    void selectFirstSensor();
    void showHumidityModel();
    void showTemperatureModel(bool bluetooth);
    void showNotASensor();
    void enableStart();
    void writeInfo(const HidDevice& device);

    const SensorWidgets& w_;
    SensorLink& link_;
    const SensorLinkState& state_;
    const SensorStrings& strings_;
    HidController& controller_;
    Acquisition& acquisition_;
    TDispInfoForm& dialog_;
};

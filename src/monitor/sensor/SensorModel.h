#pragma once

#include "platform/HidBackend.h"

#include <QString>
#include <QStringList>

// What a device list entry is, told from its text alone: the sensors carry
// their family name and model in the USB product string.
enum class SensorModel {
    Humidity,             // measures temperature and relative humidity
    TemperatureBluetooth, // temperature only, with a Bluetooth radio
    Temperature,          // temperature only
    NotASensor,
};

// Case-insensitive; a text naming both the humidity and the Bluetooth model
// is a humidity sensor.
SensorModel RecogniseModel(const QString& entryText);

// The text of a device list entry: the product string, or the device's
// identifiers when it has none.
QString DeviceEntryText(const QString& product, quint16 vendorId, quint16 productId);

// The captions of the device information lines, in the active language.
struct DeviceInfoLabels {
    QString manufacturer;
    QString product;
    QString serial;
    QString vendorId;
    QString productId;
    QString version;
};

// The six lines the device information memo shows for one device.
QStringList DeviceInfoLines(const DeviceInfoLabels& labels, const HidDeviceInfo& device);

#pragma once

#include "platform/HidBackend.h"

#include <QByteArray>
#include <QString>

// The settings the sensor keeps, as the window's controls hold them.
struct SensorSettings {
    quint8 interval = 2; // seconds
    bool selfHeating = false;
    bool bluetoothOn = false;
    bool bluetoothDiscoverable = false;
    bool charging = false;
};

// The data bytes of the settings command: interval and self-heating, and for
// the Bluetooth model also its three switches in their own places.
QByteArray TwoByteCommand(quint8 interval, bool selfHeating);
QByteArray EightByteCommand(const SensorSettings& settings);
// The command a device of this version understands.
QByteArray SettingsCommand(const SensorSettings& settings, quint16 deviceVersion);

// The output report as written: report ID 0, the data bytes, zeros up to
// the device's output report length. The report follows the device's
// length, cutting the data where the device takes fewer bytes.
QByteArray OutputReport(const QByteArray& data, int reportLength);

// The data bytes in decimal, each followed by a blank: "2 0 ".
QString CommandLogText(const QByteArray& data);

// "WRITE ERROR: <the system's text> (<code in upper-case hexadecimal>)".
QString WriteErrorText(const HidError& error);

/*
 * Lays out the sensor settings as bytes in the form the device version calls for, fits them to the
 * length of an output report, and words the log texts for a write.
 */
#include "SensorCommandBytes.h"

#include "Reading.h"

#include <algorithm>

namespace {

char Flag(bool on) {
    return on ? 1 : 0;
}

} // namespace

QByteArray TwoByteCommand(quint8 interval, bool selfHeating) {
    QByteArray data(2, '\0');
    data[0] = char(interval);
    data[1] = Flag(selfHeating);
    return data;
}

QByteArray EightByteCommand(const SensorSettings& settings) {
    // Bytes 2, 5 and 7 are not assigned below and stay zero.
    QByteArray data(8, '\0');
    data[0] = char(settings.interval);
    data[1] = Flag(settings.selfHeating);
    data[3] = Flag(settings.bluetoothOn);
    data[4] = Flag(settings.bluetoothDiscoverable);
    data[6] = Flag(settings.charging);
    return data;
}

QByteArray SettingsCommand(const SensorSettings& settings, quint16 deviceVersion) {
    if (deviceVersion == BluetoothModelVersion)
        return EightByteCommand(settings);
    return TwoByteCommand(settings.interval, settings.selfHeating);
}

QByteArray OutputReport(const QByteArray& data, int reportLength) {
    QByteArray report(qMax(reportLength, 0), '\0');
    const QByteArray full = QByteArray(1, '\0') + data;
    // The shorter size limits the copy: 30 and 1 in a 9-byte report give 0, 30, 1 and six zeros,
    // while a 2-byte report keeps only 0 and 30.
    std::copy_n(full.cbegin(), qMin(full.size(), report.size()), report.begin());
    return report;
}

QString CommandLogText(const QByteArray& data) {
    QString text;
    for (const char byte : data)
        text += QString::number(quint8(byte)) + QLatin1Char(' ');
    return text;
}

QString WriteErrorText(const HidError& error) {
    return QStringLiteral("WRITE ERROR: %1 (%2)")
        .arg(error.text, QString::number(quint32(error.code), 16).toUpper());
}

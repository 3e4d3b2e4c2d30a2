/*
 * Sorts device list entries into sensor models by their text and builds the texts shown for a
 * device. An entry without a product string gets its text from its identifiers, which name no
 * sensor.
 */
#include "SensorModel.h"

namespace {

bool Names(const QString& text, const char* name) {
    return text.contains(QLatin1String(name), Qt::CaseInsensitive);
}

// Pads with zeros to four digits: 171 gives "00AB", where DeviceEntryText writes the same number
// as "AB".
QString FourHexDigits(quint16 value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

SensorModel RecogniseModel(const QString& entryText) {
    // The bare family name must be tested last: it is contained in both longer names and would
    // match them first.
    if (Names(entryText, "Pellago RH"))
        return SensorModel::Humidity;
    if (Names(entryText, "Pellago BT"))
        return SensorModel::TemperatureBluetooth;
    if (Names(entryText, "Pellago"))
        return SensorModel::Temperature;
    return SensorModel::NotASensor;
}

QString DeviceEntryText(const QString& product, quint16 vendorId, quint16 productId) {
    if (!product.isEmpty())
        return product;
    return QStringLiteral("Device VID=%1 PID=%2")
        .arg(QString::number(vendorId, 16).toUpper(), QString::number(productId, 16).toUpper());
}

QStringList DeviceInfoLines(const DeviceInfoLabels& labels, const HidDeviceInfo& device) {
    return {labels.manufacturer + device.manufacturer,
            labels.product + device.product,
            labels.serial + device.serial,
            labels.vendorId + FourHexDigits(device.vendorId),
            labels.productId + FourHexDigits(device.productId),
            labels.version + FourHexDigits(device.version)};
}

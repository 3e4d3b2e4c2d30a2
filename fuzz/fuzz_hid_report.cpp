// An input report of the sensor through the decoding and the derived values,
// as the reading pipeline takes it. The first byte chooses the sensor's
// version, the display unit and the calibration; the rest are the report's
// data bytes.

#include "FuzzSupport.h"
#include "monitor/sensor/Reading.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// The calibration slider's range, in tenths of a degree.
constexpr int LowestCalibration = -30;
constexpr int CalibrationSteps = 61;

constexpr quint16 PlainModelVersion = 0x0100;

bool IsOneDecimal(const QString& text) {
    static const QRegularExpression oneDecimal(QStringLiteral("^-?[0-9]+\\.[0-9]$"));
    return oneDecimal.match(text).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const quint8 choice = data[0];
    const quint16 version = (choice & 1) ? BluetoothModelVersion : PlainModelVersion;
    const bool fahrenheit = (choice & 2) != 0;
    const int calibration = LowestCalibration + (choice >> 2) % CalibrationSteps;
    const int reportSize = static_cast<int>(size - 1);

    const std::optional<SensorReport> report = DecodeReport(data + 1, reportSize, version);
    Require(report.has_value() == (reportSize >= RequiredReportSize(version)),
            "a report is decoded exactly when it is long enough for its model");
    if (!report)
        return 0;
    Require(std::isfinite(report->temperatureC) && std::isfinite(report->humidity),
            "decoded values are finite");

    const QString unit = fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    const std::optional<Lettura> reading = MakeReading(*report, calibration, fahrenheit, unit);
    if (!reading)
        return 0;
    for (const double value :
         {reading->Temperatura, reading->Umidita, reading->PuntoRugiada, reading->TempPercepita})
        Require(std::isfinite(value), "derived values are finite");
    Require(reading->Umidita >= 0.1 && reading->Umidita <= 100, "humidity is limited");
    Require(reading->TempPercepita >= reading->Temperatura,
            "the perceived temperature never lies below the temperature");
    for (const QString* text : {&reading->TemperaturaTesto, &reading->UmiditaTesto,
                                &reading->PuntoRugiadaTesto, &reading->TempPercepitaTesto})
        Require(IsOneDecimal(*text), "every value text is a number with one decimal");
    Require(reading->UnitaTemp == unit, "the unit is passed on");
    return 0;
}

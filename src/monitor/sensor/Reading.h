#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The fields of one input report (the data bytes after the report ID).
struct SensorReport {
    double temperatureC = 0; // as measured, hundredths resolved
    double humidity = 0;     // as measured, not yet limited
    quint8 interval = 0;     // sampling interval set in the sensor, seconds
    bool selfHeating = false;
    // Only carried by sensors of version 0x0200.
    bool bluetoothOn = false;
    bool bluetoothDiscoverable = false;
    bool charging = false;
};

inline constexpr quint16 BluetoothModelVersion = 0x0200;

// Data bytes a report must carry for a sensor of this version.
int RequiredReportSize(quint16 deviceVersion);

// Empty when the report is shorter than its model needs.
std::optional<SensorReport> DecodeReport(const quint8* data, int size, quint16 deviceVersion);

// The current reading: values in the display unit (humidity in percent) and
// their one-decimal texts.
struct Lettura {
    double Temperatura = 0;
    double Umidita = 0;
    double PuntoRugiada = 0;
    double TempPercepita = 0;
    QString TemperaturaTesto;
    QString UmiditaTesto;
    QString PuntoRugiadaTesto;
    QString TempPercepitaTesto;
    QString UnitaTemp;
};

// Derivations, all in degrees Celsius and percent.
double Calibrated(double temperatureC, int calibrationTenths);
bool IsValidTemperature(double temperatureC);
double LimitHumidity(double humidity);
double DewPoint(double temperatureC, double humidity);
double PerceivedTemperature(double temperatureC, double humidity);
double ToFahrenheit(double celsius);
// Temperatures between the two units, in double precision: °C to °F, or
// back.
double ConvertTemperature(double value, bool toFahrenheit);
// A limit text converted and written as a whole number (rounded half away
// from zero); empty when the text holds no number.
std::optional<QString> ConvertedLimitText(const QString& text, bool toFahrenheit);

// Number texts that never follow the locale.
QString OneDecimal(double value);      // "23.5", "-3.0", "100.0"
QString ShortestDecimal(double value); // up to 15 significant digits: "21.87", "55"
int RoundHalfEven(double value);

// The whole derivation of one report into a reading; empty when the
// calibrated temperature is outside the accepted window.
std::optional<Lettura> MakeReading(const SensorReport& report, int calibrationTenths,
                                   bool fahrenheit, const QString& unit);

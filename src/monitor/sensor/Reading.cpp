#include "monitor/sensor/Reading.h"

#include <cmath>

namespace {

constexpr int BaseReportSize = 8;
constexpr int BluetoothReportSize = 13;

constexpr double LowestTemperatureC = -39.0;
constexpr double HighestTemperatureC = 127.0;
constexpr double LowestHumidity = 0.1;
constexpr double HighestHumidity = 100.0;

// Magnus coefficients over water.
constexpr double MagnusA = 17.62;
constexpr double MagnusB = 243.12;

int BigEndianWord(const quint8* data, int offset) {
    return (data[offset] << 8) | data[offset + 1];
}

// Dividing the exact integer count keeps round values such as 127.00 and
// -39.00 exact, so the validity window sees its own limits.
double FromHundredths(long hundredths) {
    return hundredths / 100.0;
}

} // namespace

int RequiredReportSize(quint16 deviceVersion) {
    return deviceVersion == BluetoothModelVersion ? BluetoothReportSize : BaseReportSize;
}

std::optional<SensorReport> DecodeReport(const quint8* data, int size, quint16 deviceVersion) {
    if (data == nullptr || size < RequiredReportSize(deviceVersion))
        return std::nullopt;
    SensorReport report;
    report.temperatureC = FromHundredths(static_cast<qint16>(BigEndianWord(data, 0)));
    report.humidity = FromHundredths(BigEndianWord(data, 3));
    report.interval = data[6];
    report.selfHeating = data[7] != 0;
    if (deviceVersion == BluetoothModelVersion) {
        report.bluetoothOn = data[9] != 0;
        report.bluetoothDiscoverable = data[10] != 0;
        report.charging = data[12] != 0;
    }
    return report;
}

// Adding tenths to hundredths in binary can land a hair beyond a limit
// (128.30 - 1.3 gives 127.00000000000001); the sum is taken on the
// sensor's hundredths grid instead, where round values stay exact.
double Calibrated(double temperatureC, int calibrationTenths) {
    return FromHundredths(std::lround(temperatureC * 100) + calibrationTenths * 10);
}

bool IsValidTemperature(double temperatureC) {
    return temperatureC >= LowestTemperatureC && temperatureC <= HighestTemperatureC;
}

double LimitHumidity(double humidity) {
    if (humidity > HighestHumidity)
        humidity = HighestHumidity;
    if (humidity < LowestHumidity)
        humidity = LowestHumidity;
    return humidity;
}

// The 0.4343 divisor stands for log10(e) and stays as it is: a natural
// logarithm moves some dew points by a tenth (14 °C at 20 % shows -8.6,
// not -8.7).
double DewPoint(double temperatureC, double humidity) {
    const double g =
        (std::log10(humidity) - 2) / 0.4343 + MagnusA * temperatureC / (MagnusB + temperatureC);
    return MagnusB * g / (MagnusA - g);
}

// Humidex: dry air never feels colder than it is, so the value is floored
// at the temperature itself.
double PerceivedTemperature(double temperatureC, double humidity) {
    const double vapourPressure =
        6.112 * std::pow(10.0, 7.5 * temperatureC / (237.7 + temperatureC)) * humidity / 100;
    const double perceived = temperatureC + (vapourPressure - 10) * 5 / 9;
    return perceived < temperatureC ? temperatureC : perceived;
}

double ToFahrenheit(double celsius) {
    return celsius * 9 / 5 + 32;
}

double ConvertTemperature(double value, bool toFahrenheit) {
    return toFahrenheit ? ToFahrenheit(value) : (value - 32) * 5 / 9;
}

std::optional<QString> ConvertedLimitText(const QString& text, bool toFahrenheit) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return QString::number(std::llround(ConvertTemperature(value, toFahrenheit)));
}

// A value that rounds to zero is shown without a sign: "-0.0" would read as
// a measurement below freezing.
QString OneDecimal(double value) {
    const QString text = QString::number(value, 'f', 1);
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;
}

QString ShortestDecimal(double value) {
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

std::optional<Lettura> MakeReading(const SensorReport& report, int calibrationTenths,
                                   bool fahrenheit, const QString& unit) {
    const double t = Calibrated(report.temperatureC, calibrationTenths);
    if (!IsValidTemperature(t))
        return std::nullopt;
    const double h = LimitHumidity(report.humidity);
    const double dp = DewPoint(t, h);
    const double pt = PerceivedTemperature(t, h);
    const auto inUnit = [fahrenheit](double celsius) {
        return fahrenheit ? ToFahrenheit(celsius) : celsius;
    };

    Lettura reading;
    reading.Temperatura = inUnit(t);
    reading.Umidita = h;
    reading.PuntoRugiada = inUnit(dp);
    reading.TempPercepita = inUnit(pt);
    reading.TemperaturaTesto = OneDecimal(reading.Temperatura);
    reading.UmiditaTesto = OneDecimal(reading.Umidita);
    reading.PuntoRugiadaTesto = OneDecimal(reading.PuntoRugiada);
    reading.TempPercepitaTesto = OneDecimal(reading.TempPercepita);
    reading.UnitaTemp = unit;
    return reading;
}

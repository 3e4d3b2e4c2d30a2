#pragma once

// A history of one reading a second, handed straight to the store the memo
// and the chart show, with values on the sensor's hundredths as real
// readings have them.

#include "monitor/display/ReadingHistory.h"
#include "monitor/sensor/SensorReading.h"

#include <QDateTime>

#include <cmath>

constexpr int DayOfSeconds = 24 * 3600;
constexpr int WeekOfSeconds = 7 * DayOfSeconds;
constexpr int MonthOfSeconds = 30 * DayOfSeconds;

// A daily swing with a faster ripple on top, in hundredths.
inline int TemperatureHundredths(int second) {
    const double day = 2 * M_PI * second / DayOfSeconds;
    return int(std::lround(100 * (21 + 3 * std::sin(day) + 0.4 * std::sin(second / 37.0))));
}
inline int HumidityHundredths(int second) {
    const double day = 2 * M_PI * second / DayOfSeconds;
    return int(std::lround(100 * (50 + 10 * std::cos(day) + 2 * std::sin(second / 53.0))));
}

inline SensorReading ReadingOfSecond(const QDateTime& start, int second) {
    SensorReading reading;
    reading.at = start.addSecs(second);
    reading.values.Temperatura = TemperatureHundredths(second) / 100.0;
    reading.values.Umidita = HumidityHundredths(second) / 100.0;
    reading.values.UnitaTemp = QStringLiteral("°C");
    return reading;
}

// Kept in UTC, which spares each reading a look-up of the local time zone.
inline void KeepSeconds(ReadingHistory& history, const QDateTime& start, int seconds) {
    const QDateTime utcStart = start.toUTC();
    for (int second = 0; second < seconds; ++second)
        history.append(ReadingOfSecond(utcStart, second), true);
}

#pragma once

// Readings handed straight to the history the memo and the chart show, and
// what the chart's series make of them, for tests that need a memo or a
// chart with given contents.

#include "monitor/display/ReadingGraph.h"
#include "monitor/display/ReadingHistory.h"
#include "monitor/sensor/SensorReading.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// A reading in degrees Celsius at `key` seconds since the epoch.
inline SensorReading ReadingAt(double key, double temperature, double humidity,
                               bool humidityModel = true) {
    SensorReading reading;
    reading.at = QDateTime::fromMSecsSinceEpoch(qint64(key * 1000));
    reading.values.Temperatura = temperature;
    reading.values.Umidita = humidity;
    reading.values.UnitaTemp = QStringLiteral("°C");
    reading.humidityModel = humidityModel;
    return reading;
}

// The reading a memo line "dd/MM/yy HH:mm:ss; T[; H]" was written from.
inline SensorReading ReadingOfLine(const QString& line) {
    const QStringList parts = line.split(QStringLiteral("; "));
    QDateTime at = QDateTime::fromString(parts.at(0), QStringLiteral("dd/MM/yy HH:mm:ss"));
    if (at.date().year() < 2000)
        at = at.addYears(100);
    const bool humidityModel = parts.size() > 2;
    SensorReading reading = ReadingAt(0, parts.at(1).toDouble(),
                                      humidityModel ? parts.at(2).toDouble() : 0, humidityModel);
    reading.at = at;
    return reading;
}

inline void KeepLines(ReadingHistory& history, const QStringList& lines, bool onChart = true) {
    for (const QString& line : lines)
        history.append(ReadingOfLine(line), onChart);
}

inline int ChartReadingCount(const ReadingHistory& history) {
    int count = 0;
    history.forEachChartPoint(history.chartBegin(), history.end(),
                              [&count](const ChartPoint&) { ++count; });
    return count;
}

// The value a series shows for the reading at `key`, through the
// plottable's own range query.
inline std::optional<double> ShownValueAt(const ReadingGraph& series, double key) {
    bool found = false;
    const QCPRange range = series.getValueRange(found, QCP::sdBoth, QCPRange(key, key));
    return found ? std::optional<double>(range.lower) : std::nullopt;
}

// The values a series shows, one per chart reading, oldest first.
inline QList<double> ShownValues(const ReadingGraph& series, const ReadingHistory& history) {
    QList<double> values;
    history.forEachChartPoint(history.chartBegin(), history.end(), [&](const ChartPoint& point) {
        values.append(ShownValueAt(series, point.key).value_or(qQNaN()));
    });
    return values;
}

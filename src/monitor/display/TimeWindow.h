#pragma once

#include <QDateTime>

// The stretch of time the chart's bottom axis shows when it does not follow
// the data by itself. Positions on the axis are chart keys: seconds since
// the epoch, as the chart's date-time axis counts them.

double ChartKey(const QDateTime& when);

// The start time the program knows before its first acquisition.
QDateTime DateTimeOrigin();

struct AxisWindow {
    double minimum = 0;
    double maximum = 0;
    bool operator==(const AxisWindow&) const = default;
};

// The span units of the "last" mode, as the unit selector lists them.
enum class SpanUnit { Seconds = 0, Minutes = 1, Hours = 2 };

// The last `amount` units up to now.
AxisWindow LastSpanWindow(double now, double amount, SpanUnit unit);

// A part of the acquisition that started at `start`, both ends given in
// percent of the time elapsed until now.
AxisWindow PercentWindow(double start, double now, double minimumPercent, double maximumPercent);

/*
 * Turns moments and spans of time into chart keys and axis windows.
 */
#include "TimeWindow.h"

// Dividing by 1000.0 keeps the milliseconds as a fraction.
double ChartKey(const QDateTime& when) {
    return when.toMSecsSinceEpoch() / 1000.0;
}

QDateTime DateTimeOrigin() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

AxisWindow LastSpanWindow(double now, double amount, SpanUnit unit) {
    double seconds = amount;
    if (unit == SpanUnit::Hours)
        seconds *= 3600;
    else if (unit == SpanUnit::Minutes)
        seconds *= 60;
    return {now - seconds, now};
}

// From 1000 to 1200, 25 and 75 percent give 1050 and 1150.
AxisWindow PercentWindow(double start, double now, double minimumPercent, double maximumPercent) {
    const double elapsed = now - start;
    return {start + elapsed * minimumPercent / 100, start + elapsed * maximumPercent / 100};
}

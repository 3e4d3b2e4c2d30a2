#pragma once

#include <QList>

#include <cmath>

// The sensor's report of a temperature in °C, at 50.00 % and a one-second
// interval.
inline QList<quint8> ReportAt(double celsius) {
    const int hundredths = int(std::lround(celsius * 100));
    return {quint8(hundredths >> 8), quint8(hundredths & 0xFF), 0, 0x13, 0x88, 0, 1, 0};
}

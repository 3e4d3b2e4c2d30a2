#pragma once

#include <QtGlobal>

// A kept reading in the form it was derived from: its time in milliseconds
// since its block's first reading, the calibrated temperature in hundredths
// of a degree Celsius, the humidity in hundredths, and flags for the unit in
// force, the model, the chart and a reading kept whole elsewhere, which keeps
// nothing here but its flags.
struct HistoryRecord {
    enum Flag : quint8 { Fahrenheit = 1, HumidityModel = 2, OnChart = 4, KeptWhole = 8 };

    quint32 sinceBaseMs = 0;
    qint16 hundredthsC = 0;
    quint16 humidityHundredths = 0;
    quint8 flags = 0;

    friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

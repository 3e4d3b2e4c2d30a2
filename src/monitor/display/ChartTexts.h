#pragma once

#include <QString>

// The chart's own texts.

// The title names the series shown, in the active language's words; with
// no series shown there is no title.
struct ChartTitles {
    QString temperature;
    QString humidity;
    QString both;
};
QString ChartTitle(bool temperatureShown, bool humidityShown, const ChartTitles& titles);

// The marks tip of one point: its date and time, then its value.
QString MarkTipText(double key, double value);

// A name chosen without an extension gets ".bmp".
QString WithBitmapExtension(const QString& fileName);

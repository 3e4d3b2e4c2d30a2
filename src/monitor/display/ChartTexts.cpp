/*
 * Builds the chart's title, point tip and bitmap file name from the values passed in, keeping no
 * state.
 */
#include "ChartTexts.h"

#include "monitor/sensor/Reading.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

QString ChartTitle(bool temperatureShown, bool humidityShown, const ChartTitles& titles) {
    if (temperatureShown && humidityShown)
        return titles.both;
    if (humidityShown)
        return titles.humidity;
    if (temperatureShown)
        return titles.temperature;
    return QString();
}

QString MarkTipText(double key, double value) {
    // Keys are seconds. Rounding matters because 1.005 * 1000 gives 1004.9999999999999, which
    // truncation would turn into 1004 milliseconds.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(std::llround(key * 1000));
    return when.toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QLatin1Char(' ') +
           OneDecimal(value);
}

QString WithBitmapExtension(const QString& fileName) {
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QStringLiteral(".bmp");
}

/*
 * Turns plain numbers into the short texts of the sensor page, without keeping any state.
 */
#include "AcquisitionTexts.h"

#include "Reading.h"

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;
constexpr qint64 MsPerHour = 60 * MsPerMinute;

} // namespace

// Whole milliseconds keep every part exact: 5 s never shows as 4.
QString ElapsedTimeText(qint64 elapsedMs) {
    const qint64 ms = qMax<qint64>(elapsedMs, 0);
    // Each remainder feeds the next smaller unit: 3903000 ms gives 1 h, then 303000 ms left gives
    // 5 m, then 3000 ms gives 3 s.
    return QStringLiteral(" %1h %2m %3s ")
        .arg(ms / MsPerHour)
        .arg(ms % MsPerHour / MsPerMinute)
        .arg(ms % MsPerMinute / MsPerSecond);
}

QString IntervalHint(int seconds) {
    QString hint = QStringLiteral("[ ");
    if (seconds >= 60)
        hint += QString::number(seconds / 60) + QStringLiteral(" minuti e ");
    return hint + QString::number(seconds % 60) + QStringLiteral(" secondi ]");
}

QString CalibrationText(int tenths) {
    return ShortestDecimal(tenths / 10.0) + QStringLiteral("°C");
}

#pragma once

#include <QString>
#include <QtGlobal>

// The elapsed-time field: " 1h 5m 3s ", every part truncated, never rounded
// up. A clock set back before the start shows no time at all.
QString ElapsedTimeText(qint64 elapsedMs);

// The interval labels' hint: "[ 45 secondi ]", "[ 1 minuti e 30 secondi ]".
QString IntervalHint(int seconds);

// The calibration label: the offset in degrees in its shortest form, "-1.5°C".
QString CalibrationText(int tenths);

#pragma once

#include <QtGlobal>

inline constexpr int WallClockTextLength = 17;

// Writes "dd/MM/yy HH:mm:ss" of a moment seen with a given offset from UTC,
// as QDateTime writes it, without a time zone lookup, and returns the end:
// the memo writes one for every line it shows or saves, and a month of lines
// must stay quick.
char* WriteWallClockText(char* out, qint64 msecsSinceEpoch, int offsetFromUtcSeconds);

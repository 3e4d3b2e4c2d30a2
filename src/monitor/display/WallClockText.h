#pragma once

#include <QString>
#include <QtGlobal>

// "dd/MM/yy HH:mm:ss" of a moment seen with a given offset from UTC, as
// QDateTime writes it, without a time zone lookup: the memo writes one for
// every line it shows or saves, and a month of lines must stay quick.
QString WallClockText(qint64 msecsSinceEpoch, int offsetFromUtcSeconds);

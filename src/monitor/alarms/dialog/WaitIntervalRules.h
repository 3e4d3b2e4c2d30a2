#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The wait between two passes of the alarm actions, in whole seconds. Held in
// 64 bits throughout: the longest wait is beyond 32 bits in milliseconds.

// 365 days: what a text that is no whole number stands for.
inline constexpr qint64 LongestWaitSeconds = 31536000;

struct WaitInterval {
    QString text;   // what the interval field shows once the rules have run
    qint64 seconds; // the wait it stands for, at least 1
};

// An empty text becomes "1", a text that is no whole number within the signed
// 32-bit range becomes "31536000", a value below 1 becomes "1"; any other text
// stays as it is.
WaitInterval AcceptedWait(const QString& typed);

struct WaitParts {
    qint64 hours;
    qint64 minutes;
    qint64 seconds;
};

WaitParts SplitWait(qint64 seconds);

// "[ 1h 0s ]", "[ 1m 30s ]", "[ 1h 1m 1s ]", "[ 45s ]": hours and minutes
// only when not zero, seconds always.
QString WaitLabel(qint64 seconds);

// The wait the three selectors make together; an empty selector counts 0.
// Empty when a selector holds no whole number within the signed 32-bit range.
std::optional<qint64> WaitFromSelectors(const QString& hours, const QString& minutes,
                                        const QString& seconds);

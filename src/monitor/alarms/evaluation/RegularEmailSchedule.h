#pragma once

#include <QString>
#include <QTime>

#include <optional>

// When the regular-functioning e-mail goes out: every N hours ("ogni"), or
// daily at a time of day ("alle").
enum class RegularEmailKind { Every = 0, At = 1 };

// The time of day written in an "alle" hours text ("8:00", "23:30"); none
// when the text is not a time.
std::optional<QTime> RegularEmailHour(const QString& hours);

// The timer period in milliseconds for the hours text, counted from now; none
// when the text does not fit the kind (not a whole number for "ogni", not a
// time for "alle"). An "alle" time at or before now is due tomorrow.
std::optional<qint64> RegularEmailPeriod(RegularEmailKind kind, const QString& hours,
                                         const QTime& now);

// From now until the given time of day tomorrow, in whole seconds.
qint64 SecondsUntilTomorrow(const QTime& hour, const QTime& now);

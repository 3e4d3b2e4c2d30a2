/*
 * Turns the hours text of the regular e-mail into a timer period in milliseconds, either N hours
 * or the time left until a time of day, and gives nothing when the text does not fit.
 */
#include "RegularEmailSchedule.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qint64 DayMilliseconds = 24 * 3600 * 1000;

qint64 msOfDay(const QTime& time) {
    return time.msecsSinceStartOfDay();
}

// Whole seconds; fractions are cut off.
qint64 wholeSeconds(qint64 milliseconds) {
    return milliseconds / 1000;
}

} // namespace

std::optional<QTime> RegularEmailHour(const QString& hours) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = form.match(hours);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern lets 24:00 or 8:75 through; QTime makes them invalid, and the check below turns
    // them away.
    const QTime hour(match.captured(1).toInt(), match.captured(2).toInt());
    if (!hour.isValid())
        return std::nullopt;
    return hour;
}

qint64 SecondsUntilTomorrow(const QTime& hour, const QTime& now) {
    return wholeSeconds(DayMilliseconds - msOfDay(now) + msOfDay(hour));
}

std::optional<qint64> RegularEmailPeriod(RegularEmailKind kind, const QString& hours,
                                         const QTime& now) {
    if (kind == RegularEmailKind::Every) {
        bool whole = false;
        // A count of 0 is accepted and gives a period of 0, on which a LongTimer never ticks.
        const qint64 count = hours.trimmed().toLongLong(&whole);
        // Past a million hours the period no longer fits in milliseconds.
        if (!whole || count < 0 || count > 1000000)
            return std::nullopt;
        return count * 3600 * 1000;
    }
    const std::optional<QTime> hour = RegularEmailHour(hours);
    if (!hour)
        return std::nullopt;
    // At 8:00 exactly, an 8:00 e-mail waits 86400 s, until tomorrow; at 7:30 it waits 1800 s.
    const qint64 seconds = msOfDay(now) >= msOfDay(*hour)
                               ? SecondsUntilTomorrow(*hour, now)
                               : wholeSeconds(msOfDay(*hour) - msOfDay(now));
    // Less than a second ahead: still today's e-mail, not none at all.
    return std::max<qint64>(seconds, 1) * 1000;
}

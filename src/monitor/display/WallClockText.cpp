/*
 * Splits a moment into date and time of day with integer arithmetic and writes it at a fixed
 * width.
 */
#include "WallClockText.h"

namespace {

constexpr qint64 SecondsPerDay = 86400;

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// Rounds down where plain division rounds towards zero, so one second before 1970 falls on day -1,
// not day 0. The divisor must be positive.
qint64 FloorDiv(qint64 value, qint64 divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// Days since 1970-01-01 to the proleptic Gregorian date, counted in eras of
// 400 years so that every step is integer arithmetic.
CivilDate CivilFromDays(qint64 days) {
    // Counts from 1 March of year 0, which puts the leap day at the end of a counted year.
    days += 719468;
    const qint64 era = FloorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Day 306 gives shifted month 10 and day 1, which is 1 January; the return line then moves it
    // to the next year.
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Takes 0 to 99 only.
char* PutTwoDigits(char* out, qint64 value) {
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
    return out + 2;
}

char* PutTwoDigits(char* out, qint64 value, char after) {
    *PutTwoDigits(out, value) = after;
    return out + 3;
}

} // namespace

char* WriteWallClockText(char* out, qint64 msecsSinceEpoch, int offsetFromUtcSeconds) {
    const qint64 seconds = FloorDiv(msecsSinceEpoch, 1000) + offsetFromUtcSeconds;
    const qint64 days = FloorDiv(seconds, SecondsPerDay);
    const qint64 secondOfDay = seconds - days * SecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    out = PutTwoDigits(out, date.day, '/');
    out = PutTwoDigits(out, date.month, '/');
    // The remainder keeps its sign, so year -1 needs the addition to become 99.
    out = PutTwoDigits(out, ((date.year % 100) + 100) % 100, ' ');
    out = PutTwoDigits(out, secondOfDay / 3600, ':');
    out = PutTwoDigits(out, secondOfDay / 60 % 60, ':');
    // No terminating zero is written.
    return PutTwoDigits(out, secondOfDay % 60);
}

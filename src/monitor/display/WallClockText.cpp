#include "WallClockText.h"

namespace {

constexpr qint64 SecondsPerDay = 86400;

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

qint64 FloorDiv(qint64 value, qint64 divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// Days since 1970-01-01 to the proleptic Gregorian date, counted in eras of
// 400 years so that every step is integer arithmetic.
CivilDate CivilFromDays(qint64 days) {
    days += 719468;
    const qint64 era = FloorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

void PutTwoDigits(QChar* at, qint64 value) {
    at[0] = QChar(u'0' + char16_t(value / 10));
    at[1] = QChar(u'0' + char16_t(value % 10));
}

} // namespace

QString WallClockText(qint64 msecsSinceEpoch, int offsetFromUtcSeconds) {
    const qint64 seconds = FloorDiv(msecsSinceEpoch, 1000) + offsetFromUtcSeconds;
    const qint64 days = FloorDiv(seconds, SecondsPerDay);
    const qint64 secondOfDay = seconds - days * SecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    QString text(QStringLiteral("dd/MM/yy HH:mm:ss"));
    QChar* out = text.data();
    PutTwoDigits(out, date.day);
    PutTwoDigits(out + 3, date.month);
    PutTwoDigits(out + 6, ((date.year % 100) + 100) % 100);
    PutTwoDigits(out + 9, secondOfDay / 3600);
    PutTwoDigits(out + 12, secondOfDay / 60 % 60);
    PutTwoDigits(out + 15, secondOfDay % 60);
    return text;
}

#include "AutoSavePeriod.h"

#include <algorithm>

namespace {

bool isWholeNumber(const QString& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Digits only, so the one way to fail is a number too long for an int,
// which is above the limit anyway.
bool isAboveLimit(const QString& digits) {
    bool fits = false;
    const int value = digits.toInt(&fits);
    return !fits || value > AutoSavePeriod::MaxMinutes;
}

} // namespace

QString AutoSavePeriod::label() const {
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QString shown;
    if (hours > 0)
        shown += QString::number(hours) + QStringLiteral("h ");
    if (rest > 0)
        shown += QString::number(rest) + QLatin1Char('m');
    return QStringLiteral("[ ") + shown + QStringLiteral(" ]");
}

AutoSavePeriod AutoSavePeriodFrom(const QString& typed) {
    if (!isWholeNumber(typed))
        return {QStringLiteral("0"), 0};
    if (isAboveLimit(typed))
        return {QString::number(AutoSavePeriod::MaxMinutes), AutoSavePeriod::MaxMinutes};
    return {typed, typed.toInt()};
}

/*
 * Decides on the texts of the limit fields without touching a widget: every function takes texts
 * or a field and returns its answer. DecimalValue is the one test of what counts as a number, and
 * both ordering rules build on it. It knows only the decimal point, so a typed text has to pass
 * through WithDecimalPoints first.
 */
#include "AlarmLimitRules.h"

#include "common/text/TypingRules.h"

#include <cmath>

namespace {

constexpr qsizetype LongestMittente = 15;

} // namespace

QString LimitFieldName(LimitField field) {
    switch (field) {
    case LimitField::TempMin:
        return QStringLiteral("LimiteTempMin");
    case LimitField::TempMax:
        return QStringLiteral("LimiteTempMax");
    case LimitField::RHMin:
        return QStringLiteral("LimiteRHMin");
    case LimitField::RHMax:
        return QStringLiteral("LimiteRHMax");
    case LimitField::Shutdown:
        return QStringLiteral("EditTempShutdown");
    case LimitField::StartApp:
        return QStringLiteral("EditTempStartApp");
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new field is not handled.
    return {};
}

QString LimitLogPrefix(LimitField field) {
    switch (field) {
    case LimitField::Shutdown:
        return QStringLiteral("TempShutdown ");
    case LimitField::StartApp:
        return QStringLiteral("TempStartApp ");
    default:
        return LimitFieldName(field) + QLatin1Char(' ');
    }
}

std::optional<double> DecimalValue(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString WithDecimalPoints(const QString& text) {
    QString points = text;
    return points.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Not symmetric for the shutdown field: it looks to the upper limit, while the upper limit looks
// to its minimum. The other direction is left to ShutdownAfterMaxChange.
std::optional<LimitField> OrderingPartner(LimitField field) {
    switch (field) {
    case LimitField::TempMin:
        return LimitField::TempMax;
    case LimitField::TempMax:
        return LimitField::TempMin;
    case LimitField::RHMin:
        return LimitField::RHMax;
    case LimitField::RHMax:
        return LimitField::RHMin;
    case LimitField::Shutdown:
        return LimitField::TempMax;
    case LimitField::StartApp:
        break;
    }
    return std::nullopt;
}

QString AcceptedLimitText(LimitField field, const QString& own, const QString& partner) {
    const QString text = DecimalValue(own) ? own : QStringLiteral("0");
    const auto other = DecimalValue(partner);
    if (!other || !OrderingPartner(field))
        return text;
    // Always holds a value here, since text is either a number already or "0". For an upper limit
    // left as "abc" beside a minimum of "10", 0 is below 10 and the field ends up with "10".
    const double value = *DecimalValue(text);
    const bool isMinimum = field == LimitField::TempMin || field == LimitField::RHMin;
    // The shutdown temperature is compared like a maximum. Equal values count as in order.
    const bool outOfOrder = isMinimum ? value > *other : value < *other;
    return outOfOrder ? partner : text;
}

std::optional<QString> ShutdownAfterMaxChange(const QString& maxText, const QString& shutdownText) {
    const auto maximum = DecimalValue(maxText);
    const auto shutdown = DecimalValue(shutdownText);
    // With a maximum of "55" and a shutdown of "50" the new shutdown text is "55", exactly as
    // typed in the other field.
    if (maximum && shutdown && *shutdown < *maximum)
        return maxText;
    return std::nullopt;
}

QString TemperatureGroupCaption(const QString& limitText, bool fahrenheit) {
    return limitText + (fahrenheit ? QStringLiteral("(°F)  ") : QStringLiteral("(°C) "));
}

bool IntegerKeyAccepted(QChar typed, bool fixedHour) {
    return ControlloKeyPress(typed) || (fixedHour && typed == QLatin1Char(':'));
}

bool MittenteKeyAccepted(const QString& current) {
    return current.size() < LongestMittente;
}

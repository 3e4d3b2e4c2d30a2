#include "AxisLimitRules.h"

#include <cmath>

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

double NumberIn(const QString& text) {
    return numberOf(text).value_or(0);
}

bool ControlloKeyPressDecimale(QChar typed, const QString& current) {
    if (typed == QLatin1Char('.'))
        return !current.contains(QLatin1Char('.'));
    return isDigit(typed);
}

bool ControlloKeyPress(QChar typed) {
    return isDigit(typed);
}

double TemperatureCap(bool fahrenheit) {
    return fahrenheit ? 250 : 125;
}

QString CappedText(const QString& text, double cap) {
    if (text.isEmpty())
        return QStringLiteral("0");
    if (NumberIn(text) > cap)
        return QString::number(cap, 'g', 15);
    return text;
}

LimitTexts LimitsAfterEdit(LimitTexts texts, EditedLimit edited, double cap) {
    QString& own = edited == EditedLimit::Minimum ? texts.minimum : texts.maximum;
    QString& other = edited == EditedLimit::Minimum ? texts.maximum : texts.minimum;
    own = CappedText(own, cap);
    if (NumberIn(texts.maximum) < NumberIn(texts.minimum))
        other = own;
    return texts;
}

bool MaximumFirst(double newMinimum, double currentMaximum) {
    return newMinimum > currentMaximum;
}

double ConvertTemperature(double value, bool toFahrenheit) {
    return toFahrenheit ? value * 9 / 5 + 32 : (value - 32) * 5 / 9;
}

std::optional<QString> ConvertedLimitText(const QString& text, bool toFahrenheit) {
    const auto value = numberOf(text);
    if (!value)
        return std::nullopt;
    return QString::number(std::llround(ConvertTemperature(*value, toFahrenheit)));
}

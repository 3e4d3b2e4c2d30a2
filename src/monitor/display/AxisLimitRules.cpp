/*
 * Works on the edits' texts and converts them to numbers only to compare, so a text within its cap
 * stays as typed.
 */
#include "AxisLimitRules.h"

#include <cmath>

namespace {

std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

double NumberIn(const QString& text) {
    return numberOf(text).value_or(0);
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
    // Compared after capping: with a cap of 125, a minimum typed as "200" becomes "125", and a
    // maximum of "80" then becomes "125" too.
    if (NumberIn(texts.maximum) < NumberIn(texts.minimum))
        other = own;
    return texts;
}

bool MaximumFirst(double newMinimum, double currentMaximum) {
    // Going from 0–10 to 20–30, the minimum set first would stand at 20 above 10.
    return newMinimum > currentMaximum;
}

AxisWindow WithMargin(const AxisWindow& data) {
    const double span = data.maximum - data.minimum;
    // Data from 10 to 50 gives 8 to 52; a flat 20 gives 19 to 21.
    const double margin = span > 0 ? span / 20 : 1;
    return {data.minimum - margin, data.maximum + margin};
}

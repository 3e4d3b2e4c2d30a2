/*
 * Decides whether one typed character may join a number edit's text.
 */
#include "TypingRules.h"

namespace {

bool isDigit(QChar c) {
    // QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool ControlloKeyPressDecimale(QChar typed, const QString& current) {
    // With "12" in the edit a point is accepted; with "1.2" it is refused.
    if (typed == QLatin1Char('.'))
        return !current.contains(QLatin1Char('.'));
    return isDigit(typed);
}

bool ControlloKeyPress(QChar typed) {
    return isDigit(typed);
}

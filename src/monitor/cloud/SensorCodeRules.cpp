/*
 * Builds the whole-code check and the key rule on one symbol test, so typing and checking agree.
 */
#include "SensorCodeRules.h"

#include <algorithm>

bool IsSensorCodeSymbol(QChar c) {
    if (c >= u'2' && c <= u'9')
        return true;
    return c >= u'A' && c <= u'Z' && c != u'I' && c != u'O';
}

bool IsSensorCode(QStringView code) {
    return code.size() == SensorCodeLength &&
           std::all_of(code.begin(), code.end(), IsSensorCodeSymbol);
}

std::optional<QChar> SensorCodeKey(QChar typed, int length) {
    // 'b' becomes 'B' and passes; 'i' becomes 'I' and is refused.
    const QChar upper = typed >= u'a' && typed <= u'z' ? QChar(typed.unicode() - 'a' + 'A') : typed;
    if (!IsSensorCodeSymbol(upper) || length >= SensorCodeLength)
        return std::nullopt;
    return upper;
}

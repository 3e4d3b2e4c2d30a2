/*
 * Checks and trims the texts of an SMS by their characters and length; the sender's limit depends
 * on whether it is digits alone.
 */
#include "SmsRules.h"

#include <algorithm>

namespace {

constexpr qsizetype MaxNumericSender = 14;
constexpr qsizetype MaxAlphanumericSender = 11;

} // namespace

bool SoloCifre(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString TogliPiu(const QString& number) {
    if (!number.startsWith(QLatin1Char('+')))
        return number;
    QString digits = number;
    return digits.remove(QLatin1Char('+'));
}

bool MittenteValido(const QString& sender) {
    // A "+" is no digit, so "+" with 11 digits has 12 characters against a limit of 11.
    const qsizetype limit = SoloCifre(sender) ? MaxNumericSender : MaxAlphanumericSender;
    return sender.size() <= limit;
}

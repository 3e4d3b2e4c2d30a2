/*
 * Turns the interval text and the three selectors of the alarm dialog into one wait in seconds,
 * and that wait back into parts and a label. An edited selector goes through WaitFromSelectors
 * into the interval field, whose change runs AcceptedWait and shows the result again through
 * SplitWait and WaitLabel.
 */
#include "WaitIntervalRules.h"

namespace {

constexpr qint64 SecondsPerHour = 3600;
constexpr qint64 SecondsPerMinute = 60;

std::optional<qint64> SelectorValue(const QString& text) {
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

WaitInterval AcceptedWait(const QString& typed) {
    if (typed.isEmpty())
        return {QStringLiteral("1"), 1};
    bool ok = false;
    // toInt fails for words and for numbers beyond 32 bits alike. "007" passes as 7 seconds and
    // keeps its text.
    const int value = typed.toInt(&ok);
    if (!ok)
        return {QString::number(LongestWaitSeconds), LongestWaitSeconds};
    if (value < 1)
        return {QStringLiteral("1"), 1};
    return {typed, value};
}

// Hours are not carried into days: 3661 gives 1, 1 and 1, and 31536000 gives 8760 hours.
WaitParts SplitWait(qint64 seconds) {
    return {seconds / SecondsPerHour, (seconds % SecondsPerHour) / SecondsPerMinute,
            seconds % SecondsPerMinute};
}

QString WaitLabel(qint64 seconds) {
    const WaitParts parts = SplitWait(seconds);
    QString label = QStringLiteral("[ ");
    if (parts.hours > 0)
        label += QString::number(parts.hours) + QStringLiteral("h ");
    if (parts.minutes > 0)
        label += QString::number(parts.minutes) + QStringLiteral("m ");
    return label + QString::number(parts.seconds) + QStringLiteral("s ]");
}

std::optional<qint64> WaitFromSelectors(const QString& hours, const QString& minutes,
                                        const QString& seconds) {
    const auto h = SelectorValue(hours);
    const auto m = SelectorValue(minutes);
    const auto s = SelectorValue(seconds);
    if (!h || !m || !s)
        return std::nullopt;
    // Each part fits 32 bits, so the sum fits 64 bits whatever was typed.
    return *s + SecondsPerMinute * *m + SecondsPerHour * *h;
}

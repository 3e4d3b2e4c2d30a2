/*
 * Keeps, for each limit, the time at which it was first found exceeded, and builds the window's
 * text from those times. update sets or removes a time only when a limit changes state, and clear
 * is an update with no limit exceeded.
 */
#include "ExceededLimits.h"

#include "monitor/alarms/AlarmStrings.h"
#include "monitor/alarms/dialog/AlarmTextRules.h"

#include <QStringList>

bool ExceededLimits::update(const LimitStates& states, const QDateTime& at) {
    // Same order as the Limit enum, whose values index both this array and since_.
    const std::array<bool, LimitCount> now{states.temperatureHigh, states.temperatureLow,
                                           states.humidityHigh, states.humidityLow};
    bool changed = false;
    for (int limit = 0; limit < LimitCount; ++limit) {
        std::optional<QDateTime>& since = since_[limit];
        // A limit still exceeded keeps its first time: beyond at 10:00 and again at 10:05, it
        // stays at 10:00.
        if (now[limit] == since.has_value())
            continue;
        since = now[limit] ? std::optional(at) : std::nullopt;
        changed = true;
    }
    return changed;
}

bool ExceededLimits::clear() {
    return update({}, {});
}

bool ExceededLimits::temperature() const {
    return since_[TemperatureHigh] || since_[TemperatureLow];
}

bool ExceededLimits::humidity() const {
    return since_[HumidityHigh] || since_[HumidityLow];
}

QString ExceededLimits::text(const AlarmStrings& strings) const {
    const std::array<const QString*, LimitCount> patterns{
        &strings.strsTempSopraLimite, &strings.strsTempSottoLimite, &strings.strsUmiSopraLimite,
        &strings.strsUmiSottoLimite};
    QStringList parts;
    for (int limit = 0; limit < LimitCount; ++limit) {
        if (since_[limit])
            parts << patterns[limit]->arg(AlarmDateText(*since_[limit]));
    }
    return parts.join(QStringLiteral("; "));
}

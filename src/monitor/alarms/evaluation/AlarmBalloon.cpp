/*
 * Builds the title and message of the alarm balloon from the active language's strings and the
 * values as texts. AlarmBalloonFor picks one of three layouts by which limits are exceeded.
 */
#include "AlarmBalloon.h"

namespace {

const QString Blank = QStringLiteral(" ");

// With "31.5", "C" and the limits "10" and "30" the message ends "(31.5 C)", strsSuperataSoglia,
// "(10-30 C)". No blank is put around that string, so any spacing there must come from the string
// itself.
AlarmBalloon temperatureOnly(const AlarmBalloonStrings& s, const AlarmBalloonValues& v) {
    return {s.strsAllarme + Blank + s.strsTemp,
            s.strsTempSuperata + QStringLiteral(" (") + v.TemperaturaTesto + Blank + v.UnitaTemp +
                QStringLiteral(")") + s.strsSuperataSoglia + QStringLiteral("(") + v.LimiteTempMin +
                QStringLiteral("-") + v.LimiteTempMax + Blank + v.UnitaTemp + QStringLiteral(")")};
}

AlarmBalloon humidityOnly(const AlarmBalloonStrings& s, const AlarmBalloonValues& v) {
    return {s.strsAllarme + Blank + s.strsUmi,
            s.strsUmiSuperata + QStringLiteral(" (") + v.UmiditaTesto + QStringLiteral("%)") +
                s.strsSuperataSoglia + QStringLiteral("(") + v.LimiteRHMin + QStringLiteral("-") +
                v.LimiteRHMax + QStringLiteral("%)")};
}

// No blank between the temperature and its unit here, as the users know it.
AlarmBalloon both(const AlarmBalloonStrings& s, const AlarmBalloonValues& v) {
    return {s.strsAllarme + Blank + s.strsTempUmi,
            s.strsTempUmiSuperata + QStringLiteral(" (") + v.TemperaturaTesto + v.UnitaTemp +
                Blank + v.UmiditaTesto + QStringLiteral("%)") + s.strsSuperateSoglie +
                QStringLiteral("(") + v.LimiteTempMin + QStringLiteral("-") + v.LimiteTempMax +
                v.UnitaTemp + QStringLiteral(" e ") + v.LimiteRHMin + QStringLiteral("-") +
                v.LimiteRHMax + QStringLiteral("%)")};
}

} // namespace

AlarmBalloon AlarmBalloonFor(bool temperatureOut, bool humidityOut, const AlarmBalloonStrings& s,
                             const AlarmBalloonValues& v) {
    // Tested first, since either single test below would also match when both are out.
    if (temperatureOut && humidityOut)
        return both(s, v);
    if (temperatureOut)
        return temperatureOnly(s, v);
    if (humidityOut)
        return humidityOnly(s, v);
    // The empty message is what the evaluation recognises as nothing to report.
    return {};
}

#pragma once

#include <QString>

// The message texts of the alarm balloon, in the active language.
struct AlarmBalloonStrings {
    QString strsAllarme;
    QString strsTemp;
    QString strsUmi;
    QString strsTempUmi;
    QString strsTempSuperata;
    QString strsUmiSuperata;
    QString strsTempUmiSuperata;
    QString strsSuperataSoglia;
    QString strsSuperateSoglie;
};

// What the balloon reports: the reading as shown, and the limits as the
// user wrote them in the alarm dialog.
struct AlarmBalloonValues {
    QString TemperaturaTesto;
    QString UmiditaTesto;
    QString UnitaTemp;
    QString LimiteTempMin;
    QString LimiteTempMax;
    QString LimiteRHMin;
    QString LimiteRHMax;
};

struct AlarmBalloon {
    QString title;
    QString message;
};

// Title and message for the limits exceeded; both empty when none is.
AlarmBalloon AlarmBalloonFor(bool temperatureOut, bool humidityOut, const AlarmBalloonStrings& s,
                             const AlarmBalloonValues& v);

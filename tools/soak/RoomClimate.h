#pragma once

#include <QtGlobal>

#include <array>

// The room the soak's sensor hangs in, second by second from the start of
// the run, in hundredths as the sensor reports them: a server room held
// near 22 °C with a slow daily swing and a little noise. Every three hours,
// an hour and a half into the cycle, it leaves its limits for twenty
// minutes: the cooling fails (above the upper limit) and, the cycle after,
// a window is left open in winter (below the lower one).
namespace RoomClimate {

// The alarm limits the run sets, in whole degrees and in hundredths.
constexpr int LowLimitDegrees = 14;
constexpr int HighLimitDegrees = 30;
constexpr int LowLimit = LowLimitDegrees * 100;
constexpr int HighLimit = HighLimitDegrees * 100;

// The alarm wait the limits' excursions are spaced for: one wait always
// ends between a return and the next excursion, none inside an excursion.
constexpr qint64 AlarmWaitSeconds = 3600;

int TemperatureAt(qint64 second);
int HumidityAt(qint64 second);

// Beyond a limit the way the alarm evaluation compares: strictly.
inline bool OutsideLimits(int temperature) {
    return temperature > HighLimit || temperature < LowLimit;
}

// The eight bytes of the sensor's input report for these values, reporting
// once a second without self-heating.
std::array<quint8, 8> SensorReport(int temperature, int humidity);

} // namespace RoomClimate

#include "RoomClimate.h"

#include <algorithm>
#include <cmath>

namespace RoomClimate {

namespace {

constexpr qint64 DaySeconds = 24 * 3600;
constexpr qint64 CycleSeconds = 3 * 3600;
constexpr qint64 ExcursionStart = 5400;
constexpr qint64 ExcursionHold = 20 * 60;
// The ramps are steeper than the noise is wide, so each excursion crosses
// its limit once on the way out and once on the way back.
constexpr qint64 RampSeconds = 60;
constexpr int ExcursionDepth = 1200;

// A deterministic ripple of ±5 hundredths: the same run every time.
int Noise(qint64 second) {
    return int((quint64(second) * 2654435761u >> 16) % 11) - 5;
}

double DailySwing(qint64 second, double amplitude) {
    const double phase = double(second % DaySeconds) / DaySeconds;
    return amplitude * std::sin(2 * M_PI * (phase - 0.375));
}

// How far into its excursion the room is, from 0 (inside) to 1 (held out).
double ExcursionShare(qint64 intoCycle) {
    const qint64 rise = intoCycle - ExcursionStart;
    const qint64 fall = ExcursionStart + 2 * RampSeconds + ExcursionHold - intoCycle;
    if (rise <= 0 || fall <= 0)
        return 0;
    return std::min({1.0, double(rise) / RampSeconds, double(fall) / RampSeconds});
}

} // namespace

int TemperatureAt(qint64 second) {
    const qint64 cycle = second / CycleSeconds;
    const int direction = cycle % 2 == 0 ? 1 : -1;
    const double excursion = direction * ExcursionDepth * ExcursionShare(second % CycleSeconds);
    return 2200 + int(std::lround(DailySwing(second, 150) + excursion)) + Noise(second);
}

int HumidityAt(qint64 second) {
    return 4800 - int(std::lround(DailySwing(second, 300))) + Noise(second + 7);
}

std::array<quint8, 8> SensorReport(int temperature, int humidity) {
    return {quint8((temperature >> 8) & 0xFF),
            quint8(temperature & 0xFF),
            0,
            quint8((humidity >> 8) & 0xFF),
            quint8(humidity & 0xFF),
            0,
            1,
            0};
}

} // namespace RoomClimate

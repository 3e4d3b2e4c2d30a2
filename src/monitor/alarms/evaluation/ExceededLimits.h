#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

struct AlarmStrings;

// Which limit the last reading is beyond.
struct LimitStates {
    bool temperatureHigh = false;
    bool temperatureLow = false;
    bool humidityHigh = false;
    bool humidityLow = false;
};

// The limits exceeded now and since when, from the readings checked, for
// the window to show until the values are back.
class ExceededLimits {
public:
    // False when the same limits are still exceeded (or none still is).
    bool update(const LimitStates& states, const QDateTime& at);
    // Back to no limit exceeded, as when the readings stop.
    bool clear();

    bool temperature() const;
    bool humidity() const;
    // Which limits and since when, in the active language; empty while no
    // limit is exceeded.
    QString text(const AlarmStrings& strings) const;

private:
    enum Limit { TemperatureHigh, TemperatureLow, HumidityHigh, HumidityLow, LimitCount };

    std::array<std::optional<QDateTime>, LimitCount> since_{};
};

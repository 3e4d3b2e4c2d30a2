#pragma once

#include <QObject>

#include <functional>

struct MainWidgets;
struct SensorLinkState;

// Switching the display unit between °C and °F converts what is already on
// screen and in memory; new readings arrive in the new unit by themselves.
class UnitSwitch : public QObject {
    Q_OBJECT

public:
    // Owned by other rooms; each runs only when set. The flag tells the
    // direction: true for °C to °F.
    struct Hooks {
        std::function<void(bool toFahrenheit)> convertAxisLimits;
        std::function<void(bool toFahrenheit)> alarmUnitChange;
        std::function<void(bool toFahrenheit)> convertChartPoints;
    };

    UnitSwitch(const MainWidgets& widgets, SensorLinkState& state, QObject* parent = nullptr);

    Hooks& hooks() { return hooks_; }

    // Runs whenever the selected item of the unit selector changes.
    void cmbGradiChange(int index);

private:
    double convert(double value) const;
    void showTemperatureLabels();
    void showOnGauge();
    void showOnIcon();
    void convertReading();

    const MainWidgets& w_;
    SensorLinkState& state_;
    Hooks hooks_;
    bool toFahrenheit_ = false;
};

#pragma once

#include <QObject>

class SensorLink;
struct SensorWidgets;

// Switching the display unit between °C and °F: the link announces the
// switch, so that what is already on screen follows, then the current
// reading is converted; new readings arrive in the new unit by themselves.
class UnitSwitch : public QObject {
    Q_OBJECT

public:
    UnitSwitch(const SensorWidgets& widgets, SensorLink& link, QObject* parent = nullptr);

    // Runs whenever the selected item of the unit selector changes.
    void cmbGradiChange(int index);

private:
    const SensorWidgets& w_;
    SensorLink& link_;
};

#pragma once

#include "Reading.h"

#include <QDateTime>

// One accepted reading as it leaves the sensor room: when it arrived, its
// values in the display unit, the report it came from and where it stands
// in the acquisition.
struct SensorReading {
    QDateTime at;
    Lettura values;
    SensorReport report;
    // The first report since the acquisition started.
    bool first = false;
    // The sensor measures humidity too.
    bool humidityModel = true;
};

// Which model the selected device list entry is, as far as the rest of the
// window cares.
enum class ShownModel { Humidity, Temperature, NotASensor };

// A switch of the display unit: the direction, whether readings flow, and
// the reading as it stood in the old unit.
struct UnitChange {
    bool toFahrenheit = false;
    bool acquiring = false;
    Lettura before;
};

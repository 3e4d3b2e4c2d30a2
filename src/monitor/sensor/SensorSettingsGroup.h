#pragma once

#include "common/settings/SettingsGroup.h"

struct SensorWidgets;

// Reads them into the sensor link's controls and writes them from there.
class SensorSettingsGroup : public SettingsGroup {
public:
    explicit SensorSettingsGroup(const SensorWidgets& widgets);
};

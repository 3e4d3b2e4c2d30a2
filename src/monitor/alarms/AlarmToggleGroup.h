#pragma once

#include "common/settings/SettingsGroup.h"

struct AlarmToggles;

// Reads them into the switches and writes them from there.
class AlarmToggleGroup : public SettingsGroup {
public:
    explicit AlarmToggleGroup(const AlarmToggles& widgets);
};

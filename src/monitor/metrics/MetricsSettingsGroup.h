#pragma once

#include "common/settings/SettingsGroup.h"

class MonitorMetrics;

// The metrics endpoint's value in the settings store.
class MetricsSettingsGroup : public SettingsGroup {
public:
    explicit MetricsSettingsGroup(MonitorMetrics& metrics);
};

#pragma once

#include "common/settings/SettingsGroup.h"

class MonitorMetrics;

namespace MetricsKeys {
// Where the metrics endpoint listens, "127.0.0.1:9478"; empty for nowhere.
inline const QString MetricsListen = QStringLiteral("metrics_listen");
} // namespace MetricsKeys

// The metrics endpoint's value in the settings store.
class MetricsSettingsGroup : public SettingsGroup {
public:
    explicit MetricsSettingsGroup(MonitorMetrics& metrics);
};

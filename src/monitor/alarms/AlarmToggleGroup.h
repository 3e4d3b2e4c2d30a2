#pragma once

#include "common/settings/SettingsGroup.h"

struct AlarmToggles;

// The alarm switches of the main window in the settings store.
namespace AlarmKeys {
inline const QString Popup = QStringLiteral("popup");
} // namespace AlarmKeys

// Reads them into the switches and writes them from there.
class AlarmToggleGroup : public SettingsGroup {
public:
    explicit AlarmToggleGroup(const AlarmToggles& widgets);
};

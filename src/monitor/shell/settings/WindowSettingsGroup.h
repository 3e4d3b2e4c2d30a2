#pragma once

#include "common/settings/SettingsGroup.h"

struct MainWidgets;

// Reads them into the window's controls and writes them from there.
class WindowSettingsGroup : public SettingsGroup {
public:
    explicit WindowSettingsGroup(const MainWidgets& widgets);
};

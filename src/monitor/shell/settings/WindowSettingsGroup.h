#pragma once

#include "common/settings/SettingsGroup.h"

struct MainWidgets;

// The main window's own values in the settings store.
namespace WindowKeys {
inline const QString AutoUpdate = QStringLiteral("AutoUpdate");
inline const QString Lingua = QStringLiteral("lingua");
} // namespace WindowKeys

// Reads them into the window's controls and writes them from there.
class WindowSettingsGroup : public SettingsGroup {
public:
    explicit WindowSettingsGroup(const MainWidgets& widgets);
};

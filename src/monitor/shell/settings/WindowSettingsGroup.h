#pragma once

#include "common/settings/SettingsGroup.h"

struct MainWidgets;

// The main window's own values in the settings store, and those of the
// cloud page it still holds.
namespace WindowKeys {
inline const QString AutoUpdate = QStringLiteral("AutoUpdate");
inline const QString Lingua = QStringLiteral("lingua");
inline const QString WebUser = QStringLiteral("web_user");
inline const QString WebPass = QStringLiteral("web_pass");
inline const QString InviaWeb = QStringLiteral("invia_web");
inline const QString InviaPush = QStringLiteral("invia_push");
} // namespace WindowKeys

// Reads them into the window's controls and writes them from there; the
// cloud password is kept protected.
class WindowSettingsGroup : public SettingsGroup {
public:
    explicit WindowSettingsGroup(const MainWidgets& widgets);
};

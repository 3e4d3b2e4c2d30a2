#pragma once

#include "common/settings/SettingsGroup.h"

class CloudLink;
struct CloudWidgets;

// The cloud link's values in the settings store.
namespace CloudKeys {
inline const QString WebUser = QStringLiteral("web_user");
inline const QString WebPass = QStringLiteral("web_pass");
inline const QString InviaWeb = QStringLiteral("invia_web");
inline const QString InviaPush = QStringLiteral("invia_push");
// The server's base address; not shown on the page.
inline const QString WebServer = QStringLiteral("web_server");
} // namespace CloudKeys

// Reads them into the page's controls and the link, and writes them from
// there. The password is stored protected.
class CloudSettingsGroup : public SettingsGroup {
public:
    CloudSettingsGroup(const CloudWidgets& widgets, CloudLink& link);
};

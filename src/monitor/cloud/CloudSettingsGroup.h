#pragma once

#include "common/settings/SettingsGroup.h"

class CloudLink;
struct CloudWidgets;

// Reads them into the page's controls and the link, and writes them from
// there. The password is stored protected.
class CloudSettingsGroup : public SettingsGroup {
public:
    CloudSettingsGroup(const CloudWidgets& widgets, CloudLink& link);
};

#pragma once

#include "common/settings/SettingsGroup.h"

class MeasurementLog;
class TrayPresence;
struct DisplayWidgets;

// Reads them into the displays' controls and writes them from there; the
// chosen autosave file lives in the measurement log, the wish for the
// humidity icon in the notification area's presence.
class DisplaySettingsGroup : public SettingsGroup {
public:
    DisplaySettingsGroup(const DisplayWidgets& widgets, TrayPresence& tray, MeasurementLog& log);

private:
    void declareColors(const DisplayWidgets& w);
    void declareIcons(const DisplayWidgets& w, TrayPresence& tray);
    void declareAxes(const DisplayWidgets& w);
    void declareLog(const DisplayWidgets& w, MeasurementLog& log);
};

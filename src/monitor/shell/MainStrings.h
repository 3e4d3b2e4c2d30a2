#pragma once

#include "common/lang/TextLookup.h"
#include "monitor/alarms/AlarmStrings.h"
#include "monitor/cloud/CloudStrings.h"
#include "monitor/display/DisplayStrings.h"
#include "monitor/sensor/SensorStrings.h"

#include <QString>

// The main window's message texts in the active language, copied from its
// translation table at creation and after every language switch: each
// room's own, and the window's.
struct MainStrings {
    SensorStrings sensor;
    DisplayStrings display;
    AlarmStrings alarms;
    CloudStrings cloud;
    QString strsAggiornamento;
    QString strsGetHelp;
    QString strsInstallaPDF;
    QString strsMessaggiInAttesa;
    QString strsMessaggioInAttesa;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const TextLookup& lookup);
};

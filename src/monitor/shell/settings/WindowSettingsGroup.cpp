/*
 * Binds two of the monitor's settings to main window controls, one by pressed state, the other by
 * chosen item.
 */
#include "WindowSettingsGroup.h"

#include "common/settings/MonitorValues.h"
#include "common/widgets/ControlValues.h"
#include "monitor/shell/mainwindow/MainWidgets.h"

WindowSettingsGroup::WindowSettingsGroup(const MainWidgets& w) {
    DeclarePressed(*this, MonitorValues::AutoUpdate, w.ChkAutoUpdate);
    DeclareItem(*this, MonitorValues::Lingua, w.cmdLingua);
}

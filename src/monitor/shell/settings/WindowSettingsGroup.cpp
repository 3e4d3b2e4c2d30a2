#include "WindowSettingsGroup.h"

#include "common/widgets/ControlValues.h"
#include "monitor/shell/mainwindow/MainWidgets.h"

WindowSettingsGroup::WindowSettingsGroup(const MainWidgets& w) {
    DeclarePressed(*this, WindowKeys::AutoUpdate, w.ChkAutoUpdate);
    DeclareItem(*this, WindowKeys::Lingua, w.cmdLingua);
}

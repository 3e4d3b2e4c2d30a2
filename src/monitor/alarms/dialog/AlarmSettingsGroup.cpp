#include "AlarmSettingsGroup.h"

#include "AlarmDialogWidgets.h"

// Each page reads and writes its own part, in the group's order.
void AlarmSettingsGroup::Write(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    w.AdvOfficePage1->writeSettings(key);
    w.AdvOfficePage2->writeSettings(key);
    w.AdvOfficePage3->writeSettings(key);
}

bool AlarmSettingsGroup::Read(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    w.AdvOfficePage2->readSettings(key);
    w.AdvOfficePage3->readSettings(key);
    return w.AdvOfficePage1->readSettings(key);
}

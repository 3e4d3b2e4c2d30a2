#pragma once

#include "common/settings/SettingsStore.h"

struct AlarmDialogWidgets;

// The alarm group of the settings: every value of the alarm dialog, written
// from its control and read back into it. Each page of the dialog holds its
// part; the group keeps their order.
namespace AlarmSettingsGroup {

// Writes every value, in the group's order, from the current state of its
// control. A password is kept, protected, only while its "Salva Password" box
// is checked; otherwise a stored one is removed.
void Write(SettingsStore::Key& key, const AlarmDialogWidgets& w);

// Applies every stored value to its control, in the order the controls
// depend on each other (the recipients before the e-mail alarm switch, the
// schedule kind before its hours). A control whose value changes runs its
// change action; check boxes and lists run none. Both passwords are read
// whatever their "Salva Password" boxes say. Tells whether `popup` was
// stored.
bool Read(SettingsStore::Key& key, const AlarmDialogWidgets& w);

} // namespace AlarmSettingsGroup

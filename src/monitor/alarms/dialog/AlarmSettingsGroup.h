#pragma once

#include "common/settings/SettingsGroup.h"

struct AlarmDialogWidgets;

// The alarm group of the settings: every value of the alarm dialog, declared
// by the page that holds its control; the group keeps their orders.
class AlarmSettingsGroup : public SettingsGroup {
public:
    explicit AlarmSettingsGroup(const AlarmDialogWidgets& widgets);

    // The orders in which the values are read and written.
    static const std::vector<StoredValue>& readOrder();
    static const std::vector<StoredValue>& writeOrder();

    // Writes every value from the current state of its control.
    void Write(SettingsStore::Key& key) const;

    // Applies every stored value to its control, in the order the controls
    // depend on each other (the recipients before the e-mail alarm switch, the
    // schedule kind before its hours). A control whose value changes runs its
    // change action; check boxes and lists run none. Both passwords are read
    // whatever their "Salva Password" boxes say. Tells whether `popup` was
    // stored.
    bool Read(SettingsStore::Key& key) const;
};

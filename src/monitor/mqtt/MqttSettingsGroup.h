#pragma once

#include "MqttSettings.h"
#include "common/settings/SettingsGroup.h"

// The MQTT link's values in the settings store, read into and written from
// `settings`, which must outlive the group. The password is kept protected.
class MqttSettingsGroup : public SettingsGroup {
public:
    explicit MqttSettingsGroup(MqttSettings& settings);
};

// Every value of the group, read from the store in one go; what is absent
// keeps what `settings` held.
void ReadMqttSettings(SettingsStore::Key& key, MqttSettings& settings);
void WriteMqttSettings(SettingsStore::Key& key, const MqttSettings& settings);

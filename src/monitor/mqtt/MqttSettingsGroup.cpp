/*
 * Ties each stored MQTT value to a field of MqttSettings by a pair of functions, one to read and
 * one to write. The constructor declares the pairs, and ReadMqttSettings() and WriteMqttSettings()
 * build a short-lived group and walk its values, so a value declared once is both read and
 * written.
 */
#include "MqttSettingsGroup.h"

#include "common/settings/MonitorValues.h"

namespace {

using Key = SettingsStore::Key;

void DeclareBool(SettingsGroup& group, const StoredValue& value, bool& field) {
    // The functions keep a reference to the field, not a copy, so the settings have to live as
    // long as the group.
    group.declare(
        value,
        [&field](Key& key, const QString& name) {
            if (auto stored = key.readBool(name))
                field = *stored;
        },
        [&field](Key& key, const QString& name) { key.writeBool(name, field); });
}

void DeclareText(SettingsGroup& group, const StoredValue& value, QString& field) {
    group.declare(
        value,
        [&field](Key& key, const QString& name) {
            if (auto stored = key.readText(name))
                field = *stored;
        },
        [&field](Key& key, const QString& name) { key.writeText(name, field); });
}

} // namespace

MqttSettingsGroup::MqttSettingsGroup(MqttSettings& settings) {
    using namespace MonitorValues;
    DeclareBool(*this, MqttEnabled, settings.enabled);
    DeclareText(*this, MqttHost, settings.host);
    declare(
        MqttPort,
        [&settings](Key& key, const QString& name) {
            if (auto port = key.readInt(name))
                settings.port = *port;
        },
        [&settings](Key& key, const QString& name) { key.writeInt(name, settings.port); });
    DeclareBool(*this, MqttTls, settings.tls);
    DeclareText(*this, MqttCaFile, settings.caFile);
    DeclareText(*this, MqttUser, settings.user);
    // Declared by hand, unlike the other texts, because it goes through the protected read and
    // write; DeclareText() uses the ordinary ones.
    declare(
        MqttPass,
        [&settings](Key& key, const QString& name) {
            if (auto secret = key.readProtected(name))
                settings.password = *secret;
        },
        [&settings](Key& key, const QString& name) {
            key.writeProtected(name, settings.password);
        });
    DeclareText(*this, MqttClientId, settings.clientId);
    DeclareText(*this, MqttBase, settings.base);
    DeclareText(*this, MqttDiscoveryPrefix, settings.discoveryPrefix);
}

void ReadMqttSettings(SettingsStore::Key& key, MqttSettings& settings) {
    const MqttSettingsGroup group(settings);
    for (const StoredValue& value : group.values())
        group.read(key, value);
}

void WriteMqttSettings(SettingsStore::Key& key, const MqttSettings& settings) {
    // The group binds to fields it may change, which a const object does not allow; writing only
    // reads them, so a copy serves.
    MqttSettings copy = settings;
    const MqttSettingsGroup group(copy);
    for (const StoredValue& value : group.values())
        group.write(key, value);
}

/*
 * Ties each webhook setting to its stored value by a read and a write callback. The callbacks hold
 * a reference to the settings, so they work on the caller's object.
 */
#include "WebhookSettingsGroup.h"

#include "common/settings/MonitorValues.h"

WebhookSettingsGroup::WebhookSettingsGroup(WebhookSettings& settings) {
    using Key = SettingsStore::Key;
    declare(
        MonitorValues::WebhookUrl,
        [&settings](Key& key, const QString& name) {
            // A value that cannot be read leaves the setting as it was.
            if (auto url = key.readText(name))
                settings.url = *url;
        },
        [&settings](Key& key, const QString& name) { key.writeText(name, settings.url); });
    declare(
        MonitorValues::WebhookToken,
        [&settings](Key& key, const QString& name) {
            if (auto token = key.readProtected(name))
                settings.token = *token;
        },
        [&settings](Key& key, const QString& name) { key.writeProtected(name, settings.token); });
}

void WriteWebhookSettings(SettingsStore::Key& key, const WebhookSettings& settings) {
    // The group needs settings it may change, hence the copy, declared first so that it outlives
    // the group.
    WebhookSettings copy = settings;
    const WebhookSettingsGroup group(copy);
    for (const StoredValue& value : group.values())
        group.write(key, value);
}

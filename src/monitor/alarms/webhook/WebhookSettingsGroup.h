#pragma once

#include "common/settings/SettingsGroup.h"

#include <QString>

// Where the alarm webhook posts and with which token, as the user set them.
struct WebhookSettings {
    // Empty: no webhook.
    QString url;
    // Empty: no Authorization header.
    QString token;

    bool operator==(const WebhookSettings&) const = default;
};

// The webhook's values in the settings store, read into and written from
// `settings`, which must outlive the group. The token is kept protected.
class WebhookSettingsGroup : public SettingsGroup {
public:
    explicit WebhookSettingsGroup(WebhookSettings& settings);
};

void WriteWebhookSettings(SettingsStore::Key& key, const WebhookSettings& settings);

/*
 * Ties one stored text to MonitorMetrics: reading sets the listen text only if the key yields one,
 * writing saves the current text.
 */
#include "MetricsSettingsGroup.h"

#include "MonitorMetrics.h"
#include "common/settings/MonitorValues.h"

MetricsSettingsGroup::MetricsSettingsGroup(MonitorMetrics& metrics) {
    // Both callbacks hold `metrics` by reference, so it must outlive their use.
    declare(
        MonitorValues::MetricsListen,
        [&metrics](SettingsStore::Key& key, const QString& name) {
            if (auto listen = key.readText(name))
                metrics.setListen(*listen);
        },
        [&metrics](SettingsStore::Key& key, const QString& name) {
            key.writeText(name, metrics.listen());
        });
}

/*
 * Moves the preferences between the settings store and the window's controls. Each value is taken
 * from a fixed order list, matched to the group that owns it, and read or written through that
 * group, so the lists and not the groups decide the order. A full read then starts the login and
 * refreshes the icons, the chart and the log from the values in place; a full save ends with a
 * sync. Both run with the store's reading flag raised.
 */
#include "MainSettings.h"

#include "common/log/DiagnosticLog.h"
#include "common/settings/MonitorValues.h"
#include "monitor/cloud/CloudLink.h"
#include "monitor/display/HistoryChart.h"
#include "monitor/display/MeasurementLog.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/shell/mainwindow/MainWidgets.h"

#include <stdexcept>

namespace {

using namespace MonitorValues;

// The unit is read before the vertical limits: its switch converts the
// limits on show, and the stored ones must win.
const std::vector<StoredValue> ReadOrder{
    ColoreTemp,   ColoreRH,         IconaTemp,      IconaRH,      Popup,    GraficoTemp,
    GraficoRH,    AutoStartMonitor, StartMinimized, AutoUpdate,   Lingua,   UnitaMisura,
    Calibrazione, RitardoAcq,       CustomAutosave, AsseVAuto,    AsseVMin, AsseVMax,
    AsseOAuto,    AsseOPerc,        AsseOMin,       AsseOMax,     AsseOSec, AsseOMis,
    AutoSaveLog,  AutoSaveLogMin,   WebUser,        WebPass,      InviaWeb, InviaPush,
    WebServer,    MetricsListen,    MqttEnabled,    MqttHost,     MqttPort, MqttTls,
    MqttCaFile,   MqttUser,         MqttPass,       MqttClientId, MqttBase, MqttDiscoveryPrefix,
    WebhookUrl,   WebhookToken};

// The switches that store themselves when clicked and nothing else are not
// written here; those that also belong to the full save are.
const std::vector<StoredValue> WriteOrder{AsseVAuto,
                                          AsseVMin,
                                          AsseVMax,
                                          AsseOAuto,
                                          AsseOPerc,
                                          AsseOMin,
                                          AsseOMax,
                                          AsseOSec,
                                          AsseOMis,
                                          ColoreTemp,
                                          ColoreRH,
                                          AutoSaveLog,
                                          AutoSaveLogMin,
                                          AutoStartMonitor,
                                          StartMinimized,
                                          AutoUpdate,
                                          UnitaMisura,
                                          Lingua,
                                          RitardoAcq,
                                          Calibrazione,
                                          CustomAutosave,
                                          WebUser,
                                          WebPass,
                                          InviaWeb,
                                          InviaPush,
                                          WebServer,
                                          MetricsListen,
                                          MqttEnabled,
                                          MqttHost,
                                          MqttPort,
                                          MqttTls,
                                          MqttCaFile,
                                          MqttUser,
                                          MqttPass,
                                          MqttClientId,
                                          MqttBase,
                                          MqttDiscoveryPrefix,
                                          WebhookUrl,
                                          WebhookToken};

// All three also stand in ReadOrder, so the full read loads them a second time.
const std::vector<StoredValue> StartupOrder{StartMinimized, IconaTemp, IconaRH};

// Clears the reading flag however the read or save ends.
class ReadingScope {
public:
    // The destructor sets the flag to false and does not restore an earlier state, so scopes must
    // not be nested: the inner one would clear the flag while the outer one still runs.
    explicit ReadingScope(SettingsStore& store)
        : store_(store) {
        store_.setLetturaImpostazioni(true);
    }
    ~ReadingScope() { store_.setLetturaImpostazioni(false); }
    // A copy would clear the flag at its own end, while the original is still in use.
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    SettingsStore& store_;
};

} // namespace

// The store, tray, chart, log and cloud link are held by reference, so they must outlive this
// object.
MainSettings::MainSettings(const MainWidgets& widgets, SettingsStore& store, TrayPresence& tray,
                           HistoryChart& chart, MeasurementLog& log, CloudLink& cloud,
                           MonitorMetrics& metrics, MqttSettings& mqtt, WebhookSettings& webhook,
                           QObject* parent)
    : QObject(parent)
    , store_(store)
    , tray_(tray)
    , chart_(chart)
    , log_(log)
    , cloud_(cloud)
    , sensor_(widgets)
    , display_(widgets, tray, log)
    , alarms_(widgets)
    , cloudValues_(widgets, cloud)
    , metrics_(metrics)
    , mqtt_(mqtt)
    , webhook_(webhook)
    , window_(widgets) {}

const std::vector<StoredValue>& MainSettings::readOrder() {
    return ReadOrder;
}

// Holds 39 of the 44 values that are read. IconaTemp, IconaRH, Popup, GraficoTemp and GraficoRH
// are left out, so the full save does not write them.
const std::vector<StoredValue>& MainSettings::writeOrder() {
    return WriteOrder;
}

// The pointers lead to members of this object and are valid only while it lives. A new group must
// be added here and the array size raised, or groupOf will not find its values.
std::array<const SettingsGroup*, 8> MainSettings::groups() const {
    return {&sensor_, &display_, &alarms_, &cloudValues_, &metrics_, &mqtt_, &webhook_, &window_};
}

// Joins the lists in the order of groups() and removes no duplicates, so a value declared by two
// groups would appear twice.
std::vector<StoredValue> MainSettings::declaredValues() const {
    std::vector<StoredValue> values;
    for (const SettingsGroup* group : groups())
        values.insert(values.end(), group->values().begin(), group->values().end());
    return values;
}

// The first group that owns the value wins. If none does, the exception ends the read or save at
// that value and leaves the later ones undone, so each value in the order lists needs a group that
// declares it.
const SettingsGroup& MainSettings::groupOf(const StoredValue& value) const {
    for (const SettingsGroup* group : groups()) {
        if (group->owns(value))
            return *group;
    }
    throw std::logic_error(std::string("no settings group declares ") + value.key);
}

// Unlike the full read, this raises no reading flag and starts no login or refresh. If the store
// does not open, it returns without a message and reads nothing.
void MainSettings::readStartupValues() {
    auto key = store_.open();
    if (!key)
        return;
    for (const StoredValue& value : StartupOrder)
        groupOf(value).read(*key, value);
}

void MainSettings::LeggiImpostazioni() {
    WriteLog(QStringLiteral("Reading setting..."));
    {
        // The block sets the flag's extent: it stays raised through the follow-up calls below and
        // drops before the closing log line.
        ReadingScope scope(store_);
        // If the store does not open, the values are skipped but the follow-up calls still run on
        // what the controls already hold. The key lives only inside this branch, so it is gone
        // before the login starts.
        if (auto key = store_.open()) {
            WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
            // The order matters: UnitaMisura is twelfth in the list and AsseVMin seventeenth, so
            // the unit switch is over before the stored limit arrives.
            for (const StoredValue& value : ReadOrder)
                groupOf(value).read(*key, value);
        }
        // These calls depend on the values just read, so they must stay after the loop.
        cloud_.btnLoginClick();
        tray_.AggiornaIconeTray();
        chart_.applyAxisLimits();
        chart_.runAxisToggles();
        log_.runActions();
    }
    WriteLog(QStringLiteral("Setting read"));
}

// Writes each value in WriteOrder, with no check for whether it has changed since the read.
void MainSettings::SalvaImpostazioni() {
    WriteLog(QStringLiteral("Saving setting..."));
    {
        ReadingScope scope(store_);
        // If the store does not open, nothing is written and the earlier stored values stay.
        if (auto key = store_.open()) {
            WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
            for (const StoredValue& value : WriteOrder)
                groupOf(value).write(*key, value);
            // A failed sync is only logged with the file's path; the caller gets no result to act
            // on.
            if (!key->sync())
                WriteLog(QStringLiteral("Settings not written to ") + store_.filePath());
        }
    }
    WriteLog(QStringLiteral("Setting saved"));
}

#include "MainSettings.h"

#include "common/log/DiagnosticLog.h"
#include "monitor/cloud/CloudLink.h"
#include "monitor/display/HistoryChart.h"
#include "monitor/display/MeasurementLog.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/shell/mainwindow/MainWidgets.h"

#include <stdexcept>

namespace {

using namespace CloudKeys;
using namespace DisplayKeys;
using namespace SensorKeys;
using namespace WindowKeys;

// The unit is read before the vertical limits: its switch converts the
// limits on show, and the stored ones must win.
const QStringList ReadOrder{
    ColoreTemp,       ColoreRH,       IconaTemp,      IconaRH,
    AlarmKeys::Popup, GraficoTemp,    GraficoRH,      AutoStartMonitor,
    StartMinimized,   AutoUpdate,     Lingua,         UnitaMisura,
    Calibrazione,     RitardoAcq,     CustomAutosave, AsseVAuto,
    AsseVMin,         AsseVMax,       AsseOAuto,      AsseOPerc,
    AsseOMin,         AsseOMax,       AsseOSec,       AsseOMis,
    AutoSaveLog,      AutoSaveLogMin, WebUser,        WebPass,
    InviaWeb,         InviaPush,      WebServer,      MetricsKeys::MetricsListen};

// The switches that store themselves when clicked are not written here.
const QStringList WriteOrder{AsseVAuto,      AsseVMin,         AsseVMax,
                             AsseOAuto,      AsseOPerc,        AsseOMin,
                             AsseOMax,       AsseOSec,         AsseOMis,
                             ColoreTemp,     ColoreRH,         AutoSaveLog,
                             AutoSaveLogMin, AutoStartMonitor, StartMinimized,
                             AutoUpdate,     UnitaMisura,      Lingua,
                             RitardoAcq,     Calibrazione,     CustomAutosave,
                             WebUser,        WebPass,          InviaWeb,
                             InviaPush,      WebServer,        MetricsKeys::MetricsListen};

const QStringList StartupOrder{StartMinimized, IconaTemp, IconaRH};

// Clears the reading flag however the read or save ends.
class ReadingScope {
public:
    explicit ReadingScope(SettingsStore& store)
        : store_(store) {
        store_.setLetturaImpostazioni(true);
    }
    ~ReadingScope() { store_.setLetturaImpostazioni(false); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    SettingsStore& store_;
};

} // namespace

MainSettings::MainSettings(const MainWidgets& widgets, SettingsStore& store, TrayPresence& tray,
                           HistoryChart& chart, MeasurementLog& log, CloudLink& cloud,
                           MonitorMetrics& metrics, QObject* parent)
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
    , window_(widgets) {}

const QStringList& MainSettings::readOrder() {
    return ReadOrder;
}

const QStringList& MainSettings::writeOrder() {
    return WriteOrder;
}

std::array<const SettingsGroup*, 6> MainSettings::groups() const {
    return {&sensor_, &display_, &alarms_, &cloudValues_, &metrics_, &window_};
}

QStringList MainSettings::declaredNames() const {
    QStringList names;
    for (const SettingsGroup* group : groups())
        names += group->names();
    return names;
}

const SettingsGroup& MainSettings::groupOf(const QString& name) const {
    for (const SettingsGroup* group : groups()) {
        if (group->owns(name))
            return *group;
    }
    throw std::logic_error("no settings group declares " + name.toStdString());
}

void MainSettings::readStartupValues() {
    auto key = store_.open();
    if (!key)
        return;
    for (const QString& name : StartupOrder)
        groupOf(name).read(*key, name);
}

void MainSettings::LeggiImpostazioni() {
    WriteLog(QStringLiteral("Reading setting..."));
    {
        ReadingScope scope(store_);
        if (auto key = store_.open()) {
            WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
            for (const QString& name : ReadOrder)
                groupOf(name).read(*key, name);
        }
        cloud_.btnLoginClick();
        tray_.AggiornaIconeTray();
        chart_.applyAxisLimits();
        chart_.runAxisToggles();
        log_.runActions();
    }
    WriteLog(QStringLiteral("Setting read"));
}

void MainSettings::SalvaImpostazioni() {
    WriteLog(QStringLiteral("Saving setting..."));
    {
        ReadingScope scope(store_);
        if (auto key = store_.open()) {
            WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
            for (const QString& name : WriteOrder)
                groupOf(name).write(*key, name);
            if (!key->sync())
                WriteLog(QStringLiteral("Settings not written to ") + store_.filePath());
        }
    }
    WriteLog(QStringLiteral("Setting saved"));
}

#pragma once

#include "common/settings/SettingsGroup.h"

class MeasurementLog;
class TrayPresence;
struct DisplayWidgets;

// The displays' values in the settings store.
namespace DisplayKeys {
inline const QString ColoreTemp = QStringLiteral("colore_temp");
inline const QString ColoreRH = QStringLiteral("colore_RH");
inline const QString IconaTemp = QStringLiteral("icona_temp");
inline const QString IconaRH = QStringLiteral("icona_RH");
inline const QString GraficoTemp = QStringLiteral("grafico_temp");
inline const QString GraficoRH = QStringLiteral("grafico_RH");
inline const QString StartMinimized = QStringLiteral("StartMinimized");
inline const QString CustomAutosave = QStringLiteral("customautosavefilename");
inline const QString AsseVAuto = QStringLiteral("AsseV_auto");
inline const QString AsseVMin = QStringLiteral("AsseV_min");
inline const QString AsseVMax = QStringLiteral("AsseV_max");
inline const QString AsseOAuto = QStringLiteral("AsseO_auto");
inline const QString AsseOPerc = QStringLiteral("AsseO_perc");
inline const QString AsseOMin = QStringLiteral("AsseO_min");
inline const QString AsseOMax = QStringLiteral("AsseO_max");
inline const QString AsseOSec = QStringLiteral("AsseO_sec");
inline const QString AsseOMis = QStringLiteral("AsseO_mis");
inline const QString AutoSaveLog = QStringLiteral("AutoSaveLog");
inline const QString AutoSaveLogMin = QStringLiteral("AutoSaveLog_min");
} // namespace DisplayKeys

// Reads them into the displays' controls and writes them from there; the
// chosen autosave file lives in the measurement log, the wish for the
// humidity icon in the notification area's presence.
class DisplaySettingsGroup : public SettingsGroup {
public:
    DisplaySettingsGroup(const DisplayWidgets& widgets, TrayPresence& tray, MeasurementLog& log);

private:
    void declareColours(const DisplayWidgets& w);
    void declareIcons(const DisplayWidgets& w, TrayPresence& tray);
    void declareAxes(const DisplayWidgets& w);
    void declareLog(const DisplayWidgets& w, MeasurementLog& log);
};

/*
 * Pairs each stored display setting with a reader that puts it into its control and a writer that
 * takes it back from there. The constructor hands these pairs to the base class. Settings that
 * touch a second object or a pair of buttons get closures of their own, the rest go through the
 * shared Declare helpers. The closures hold bare pointers and references, so the controls, the
 * tray presence and the log must live as long as the closures may run.
 */
#include "DisplaySettingsGroup.h"

#include "DisplayWidgets.h"
#include "MeasurementLog.h"
#include "TrayPresence.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/StoredColor.h"
#include "common/widgets/ControlValues.h"

using Key = SettingsStore::Key;

namespace {

// A stored colour reaches the selector and its series alike.
void declareColor(SettingsGroup& group, const StoredValue& stored, ColorSelector* selector,
                  QCPGraph* series) {
    group.declare(
        stored,
        [selector, series](Key& key, const QString& value) {
            // A value that cannot be read leaves both the selector and the series with the colour
            // they had.
            if (auto number = key.readInt(value)) {
                selector->setColor(ColorFromNumber(*number));
                // The pen is built from the selector's colour, not from the number, so the line
                // matches what the selector holds. It is a fresh pen, so any width or style the
                // series had goes back to the default.
                series->setPen(QPen(selector->color()));
            }
        },
        [selector](Key& key, const QString& value) {
            key.writeInt(value, NumberFromColor(selector->color()));
        });
}

} // namespace

DisplaySettingsGroup::DisplaySettingsGroup(const DisplayWidgets& w, TrayPresence& tray,
                                           MeasurementLog& log) {
    declareColors(w);
    declareIcons(w, tray);
    declareAxes(w);
    declareLog(w, log);
}

void DisplaySettingsGroup::declareColors(const DisplayWidgets& w) {
    declareColor(*this, MonitorValues::ColoreTemp, w.ColorTemp, w.Series1);
    declareColor(*this, MonitorValues::ColoreRH, w.ColorRH, w.Series2);
    DeclarePressed(*this, MonitorValues::GraficoTemp, w.chkTemp);
    DeclarePressed(*this, MonitorValues::GraficoRH, w.chkRH);
}

void DisplaySettingsGroup::declareIcons(const DisplayWidgets& w, TrayPresence& tray) {
    DeclarePressed(*this, MonitorValues::IconaTemp, w.CheckTempTrayIcon);
    // The pointer is copied out of the struct so that the closures below do not refer to w, which
    // is only a constructor argument.
    QAbstractButton* rhSwitch = w.CheckRHTrayIcon;
    declare(
        MonitorValues::IconaRH,
        [rhSwitch, &tray](Key& key, const QString& name) {
            if (auto wanted = key.readBool(name)) {
                rhSwitch->setChecked(*wanted);
                // The wish is kept apart from the switch, so both are set from the one stored
                // value.
                tray.setIconaRHVoluta(*wanted);
            }
        },
        [rhSwitch](Key& key, const QString& name) { key.writeBool(name, rhSwitch->isChecked()); });
    DeclarePressed(*this, MonitorValues::StartMinimized, w.ChkAvviaRidotto);
}

void DisplaySettingsGroup::declareAxes(const DisplayWidgets& w) {
    DeclarePressed(*this, MonitorValues::AsseVAuto, w.AsseVertAutomatico);
    DeclareText(*this, MonitorValues::AsseVMin, w.AyMin);
    DeclareText(*this, MonitorValues::AsseVMax, w.AyMax);
    DeclarePressed(*this, MonitorValues::AsseOAuto, w.AsseOrizAutomatico);
    QRadioButton* percent = w.AsseOrizPerc;
    QRadioButton* seconds = w.AsseOrizSec;
    declare(
        MonitorValues::AsseOPerc,
        [percent, seconds](Key& key, const QString& name) {
            // One stored flag stands for two radio buttons: true checks percent, false checks
            // seconds. The wanted button is checked instead of the other being unchecked, because
            // Qt does not let the checked button of an exclusive group be unchecked.
            if (auto isPercent = key.readBool(name))
                (*isPercent ? percent : seconds)->setChecked(true);
        },
        [percent](Key& key, const QString& name) { key.writeBool(name, percent->isChecked()); });
    DeclareText(*this, MonitorValues::AsseOMin, w.AxMin);
    DeclareText(*this, MonitorValues::AsseOMax, w.AxMax);
    DeclareText(*this, MonitorValues::AsseOSec, w.AxValore);
    DeclareItem(*this, MonitorValues::AsseOMis, w.AxValoreMisura);
}

void DisplaySettingsGroup::declareLog(const DisplayWidgets& w, MeasurementLog& log) {
    declare(
        MonitorValues::CustomAutosave,
        [&log](Key& key, const QString& name) {
            if (auto path = key.readText(name))
                log.setCustomAutosaveFileName(*path);
        },
        [&log](Key& key, const QString& name) {
            key.writeText(name, log.customAutosaveFileName());
        });
    DeclarePressed(*this, MonitorValues::AutoSaveLog, w.chkAutoSaveLog);
    DeclareText(*this, MonitorValues::AutoSaveLogMin, w.EditAutoSaveLog);
}

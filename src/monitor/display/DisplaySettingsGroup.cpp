#include "DisplaySettingsGroup.h"

#include "DisplayWidgets.h"
#include "MeasurementLog.h"
#include "TrayPresence.h"
#include "common/settings/StoredColour.h"
#include "common/widgets/ControlValues.h"

using Key = SettingsStore::Key;

namespace {

// A stored colour reaches the selector and its series alike.
void declareColour(SettingsGroup& group, const QString& name, ColorSelector* selector,
                   QCPGraph* series) {
    group.declare(
        name,
        [selector, series](Key& key, const QString& value) {
            if (auto number = key.readInt(value)) {
                selector->setColor(ColourFromNumber(*number));
                series->setPen(QPen(selector->color()));
            }
        },
        [selector](Key& key, const QString& value) {
            key.writeInt(value, NumberFromColour(selector->color()));
        });
}

} // namespace

DisplaySettingsGroup::DisplaySettingsGroup(const DisplayWidgets& w, TrayPresence& tray,
                                           MeasurementLog& log) {
    declareColours(w);
    declareIcons(w, tray);
    declareAxes(w);
    declareLog(w, log);
}

void DisplaySettingsGroup::declareColours(const DisplayWidgets& w) {
    declareColour(*this, DisplayKeys::ColoreTemp, w.ColorTemp, w.Series1);
    declareColour(*this, DisplayKeys::ColoreRH, w.ColorRH, w.Series2);
    DeclarePressed(*this, DisplayKeys::GraficoTemp, w.chkTemp);
    DeclarePressed(*this, DisplayKeys::GraficoRH, w.chkRH);
}

void DisplaySettingsGroup::declareIcons(const DisplayWidgets& w, TrayPresence& tray) {
    DeclarePressed(*this, DisplayKeys::IconaTemp, w.CheckTempTrayIcon);
    QAbstractButton* rhSwitch = w.CheckRHTrayIcon;
    declare(
        DisplayKeys::IconaRH,
        [rhSwitch, &tray](Key& key, const QString& name) {
            if (auto wanted = key.readBool(name)) {
                rhSwitch->setChecked(*wanted);
                tray.setIconaRHVoluta(*wanted);
            }
        },
        [rhSwitch](Key& key, const QString& name) { key.writeBool(name, rhSwitch->isChecked()); });
    DeclarePressed(*this, DisplayKeys::StartMinimized, w.ChkAvviaRidotto);
}

void DisplaySettingsGroup::declareAxes(const DisplayWidgets& w) {
    DeclarePressed(*this, DisplayKeys::AsseVAuto, w.AsseVertAutomatico);
    DeclareText(*this, DisplayKeys::AsseVMin, w.AyMin);
    DeclareText(*this, DisplayKeys::AsseVMax, w.AyMax);
    DeclarePressed(*this, DisplayKeys::AsseOAuto, w.AsseOrizAutomatico);
    QRadioButton* percent = w.AsseOrizPerc;
    QRadioButton* seconds = w.AsseOrizSec;
    declare(
        DisplayKeys::AsseOPerc,
        [percent, seconds](Key& key, const QString& name) {
            if (auto isPercent = key.readBool(name))
                (*isPercent ? percent : seconds)->setChecked(true);
        },
        [percent](Key& key, const QString& name) { key.writeBool(name, percent->isChecked()); });
    DeclareText(*this, DisplayKeys::AsseOMin, w.AxMin);
    DeclareText(*this, DisplayKeys::AsseOMax, w.AxMax);
    DeclareText(*this, DisplayKeys::AsseOSec, w.AxValore);
    DeclareItem(*this, DisplayKeys::AsseOMis, w.AxValoreMisura);
}

void DisplaySettingsGroup::declareLog(const DisplayWidgets& w, MeasurementLog& log) {
    declare(
        DisplayKeys::CustomAutosave,
        [&log](Key& key, const QString& name) {
            if (auto path = key.readText(name))
                log.setCustomAutosaveFileName(*path);
        },
        [&log](Key& key, const QString& name) {
            key.writeText(name, log.customAutosaveFileName());
        });
    DeclarePressed(*this, DisplayKeys::AutoSaveLog, w.chkAutoSaveLog);
    DeclareText(*this, DisplayKeys::AutoSaveLogMin, w.EditAutoSaveLog);
}

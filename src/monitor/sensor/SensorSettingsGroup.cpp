/*
 * Ties four controls of the sensor link to their stored values. The unit needs its own read and
 * write functions, as it is stored as a letter and not as the selector's index.
 */
#include "SensorSettingsGroup.h"

#include "SensorWidgets.h"
#include "common/settings/MonitorValues.h"
#include "common/widgets/ControlValues.h"

namespace {

const QString Celsius = QStringLiteral("C");
const QString Fahrenheit = QStringLiteral("F");

} // namespace

SensorSettingsGroup::SensorSettingsGroup(const SensorWidgets& w) {
    DeclarePressed(*this, MonitorValues::AutoStartMonitor, w.ChkAutoStartMonitor);
    // The functions below capture this pointer by value, so they don't need the struct to outlive
    // the constructor.
    QComboBox* unit = w.cmbGradi;
    declare(
        MonitorValues::UnitaMisura,
        [unit](SettingsStore::Key& key, const QString& name) {
            // A text other than "C" or "F" leaves the selector as it stands.
            const auto text = key.readText(name);
            if (text == Celsius)
                unit->setCurrentIndex(0);
            else if (text == Fahrenheit)
                unit->setCurrentIndex(1);
        },
        [unit](SettingsStore::Key& key, const QString& name) {
            key.writeText(name, unit->currentIndex() == 1 ? Fahrenheit : Celsius);
        });
    DeclarePosition(*this, MonitorValues::Calibrazione, w.TrackBarCalib);
    DeclarePosition(*this, MonitorValues::RitardoAcq, w.TrackBarRitardo);
}

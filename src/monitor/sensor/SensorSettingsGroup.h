#pragma once

#include "common/settings/SettingsGroup.h"

struct SensorWidgets;

// The sensor link's values in the settings store.
namespace SensorKeys {
inline const QString AutoStartMonitor = QStringLiteral("AutoStartMonitor");
inline const QString UnitaMisura = QStringLiteral("unita_misura");
inline const QString Calibrazione = QStringLiteral("calibrazione");
inline const QString RitardoAcq = QStringLiteral("ritardo_acq");
} // namespace SensorKeys

// Reads them into the sensor link's controls and writes them from there.
class SensorSettingsGroup : public SettingsGroup {
public:
    explicit SensorSettingsGroup(const SensorWidgets& widgets);
};

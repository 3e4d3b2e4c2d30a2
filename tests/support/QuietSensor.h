#pragma once

#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include <QDir>

#include <memory>

// A simulated sensor that never reports by itself, so that a test hands it
// its reports on its own clock. `device` holds the scenario's device keys
// beyond the pace. The test links ventaro_hid_simulator.
inline std::unique_ptr<SimulatedHidBackend>
QuietSensor(const QString& device = QStringLiteral("product=\"Pellago RH\"")) {
    QString error;
    auto parsed =
        ParseScenario(QStringLiteral("device ") + device + QStringLiteral(" pace=86400000\n"),
                      QStringLiteral("quiet"), QDir::current(), &error);
    return parsed ? std::make_unique<SimulatedHidBackend>(std::move(*parsed)) : nullptr;
}

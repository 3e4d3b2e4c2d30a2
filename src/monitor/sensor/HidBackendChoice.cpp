/*
 * Picks the HID backend from a setting text and hands its ownership to the caller.
 */
#include "HidBackendChoice.h"

#include "monitor/sensor/hidapi/HidapiBackend.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

HidBackendChoice ChooseHidBackend(const QString& setting) {
    const QString simulator = QStringLiteral("simulator:");
    HidBackendChoice choice;
    if (setting.startsWith(simulator))
        choice.backend =
            SimulatedHidBackend::fromScenarioFile(setting.mid(simulator.size()), &choice.error);
    // Reached without the prefix or after a failed scenario, whose error text stays in place
    // beside the fallback.
    if (!choice.backend)
        choice.backend = std::make_unique<HidapiBackend>();
    return choice;
}

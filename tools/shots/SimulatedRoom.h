#pragma once

// What the picture programs share: scratch folders for everything the monitor
// writes, and a "Pellago RH" sensor that never reports by itself, so that a
// program plays its readings on a stepped clock.

#include "MonitorFixture.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include <QTemporaryDir>

#include <memory>

// Call before the application object is made.
void UseScratchFolders(const QTemporaryDir& scratch);

std::unique_ptr<SimulatedHidBackend> QuietSensor();

// Whether the monitor picked the sensor within a few seconds.
bool SensorSelected(MonitorFixture& monitor);

// Hands the monitor's sensor one report of these values, as sent every second.
void Report(MonitorFixture& monitor, double temperature, double humidity);

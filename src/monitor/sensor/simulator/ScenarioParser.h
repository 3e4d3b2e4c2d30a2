#pragma once

#include "monitor/sensor/simulator/Scenario.h"

#include <QDir>
#include <QString>

#include <optional>

// Reads a scenario. On the first wrong line the result is empty and error
// holds "<sourceName>:<line>: <reason>". Relative 'writes' paths are taken
// from baseDir.
std::optional<Scenario> ParseScenario(const QString& text, const QString& sourceName,
                                      const QDir& baseDir, QString* error);

// The same for a file named by path; relative paths are taken from its folder.
std::optional<Scenario> ReadScenarioFile(const QString& path, QString* error);

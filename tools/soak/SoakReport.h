#pragma once

#include <QString>

struct SoakFigures;

// One line after each simulated day, for the standard error.
QString ProgressLine(const SoakFigures& figures);
// The run's figures and its verdict, for the standard output.
QString Summary(const SoakFigures& figures);

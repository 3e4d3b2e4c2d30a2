#pragma once

#include "MetricsSnapshot.h"

#include <QByteArray>

// The snapshot in Prometheus' text exposition format (version 0.0.4): every
// family with its HELP and TYPE lines. Values not known yet (before the
// first reading, without a sensor) are left out rather than shown as 0.
QByteArray Exposition(const MetricsSnapshot& snapshot);

// The content type that names that format.
inline constexpr char ExpositionContentType[] = "text/plain; version=0.0.4; charset=utf-8";

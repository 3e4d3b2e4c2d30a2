#pragma once

#include <QString>

#include <optional>

// The systemd unit that runs the monitor as a service.

inline const QString ServiceName = QStringLiteral("Ventaro_TempMonitor");
inline const QString ServiceUnitName = ServiceName + QStringLiteral(".service");

// The account the service runs as; its state folder has the same name.
inline const QString ServiceAccount = QStringLiteral("ventaro");

// The unit file's text, the one the package ships: the monitor at
// `monitorPath` (absolute) run headless, as the service account, in a
// sandbox, a notify service with a watchdog, started again when it fails or
// hangs, wanted by `wantedBy` ("multi-user.target" for the machine's
// manager). Nothing for a path that systemd would not run: a relative one, or
// one with a control character, a quote, an apostrophe or a backslash.
std::optional<QString> ServiceUnitText(const QString& monitorPath, const QString& wantedBy);

#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A service control that failed, with the text the window shows as it is.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The services of systemd's manager, spoken to over D-Bus: the system bus
// (which honours DBUS_SYSTEM_BUS_ADDRESS) unless another connection is given.
// Services are named as units, "Ventaro_TempMonitor.service". Every call
// waits for systemd's answer: a few seconds for what only looks, up to two
// minutes for a change, which may ask the administrator first (polkit's
// interactive authorization, through the desktop's agent).
class SystemdServices {
public:
    // The states of a service: the numbers the window knows them by.
    enum State { Unknown = 0, Stopped = 1, Starting = 2, Stopping = 3, Running = 4 };

    explicit SystemdServices(const QDBusConnection& bus = QDBusConnection::systemBus());

    // Unknown when the unit does not exist or systemd cannot be reached.
    State ServiceGetStatus(const QString& unit) const;
    bool ServiceRunning(const QString& unit) const;
    bool ServiceInstalled(const QString& unit) const;
    // Whether systemd's manager answers on the bus at all: without it every
    // unit reads as not installed.
    bool ManagerReachable() const;

    // Asks for the start or the stop and returns once systemd has taken the
    // request, not once the service is there. Failures raise a ServiceError
    // whose text starts "StartService OpenSCManager failed: " (no systemd),
    // "StartService OpenService failed: " (no such unit) or "StartService
    // failed: " (refused, or already running), "StopService ..." likewise,
    // followed by the reason.
    bool ServiceStart(const QString& unit);
    bool ServiceStop(const QString& unit);

    // What installing and removing a unit file needs; failures raise a
    // ServiceError with systemd's reason.
    void reload();
    void enableUnitFiles(const QStringList& files);
    void disableUnitFiles(const QStringList& files);

private:
    struct UnitState {
        QString loadState;
        QString activeState;
    };
    // Nothing when systemd cannot be reached; "not-found" for a unit that
    // does not exist.
    std::optional<UnitState> unitState(const QString& unit, QString* error = nullptr) const;
    bool control(const QString& unit, bool start);

    QDBusConnection bus_;
};

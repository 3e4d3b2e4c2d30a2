#pragma once

#include "PowerControl.h"

#include <QDBusConnection>

// The power-off of systemd's login manager, on the system bus. Whether the
// caller may power off is decided there (polkit), without asking anyone.
class LogindPowerControl final : public PowerControl {
public:
    explicit LogindPowerControl(const QDBusConnection& bus = QDBusConnection::systemBus());

    void powerOff(Answer answered) override;

private:
    QDBusConnection bus_;
};

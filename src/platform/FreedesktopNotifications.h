#pragma once

#include "Notifications.h"

#include <QObject>

// Notifications through the desktop's notification server on the session
// bus (org.freedesktop.Notifications). Calls never wait for the server: where
// none runs, nothing is shown and nothing hangs.
class FreedesktopNotifications : public QObject, public Notifications {
    Q_OBJECT

public:
    explicit FreedesktopNotifications(const QString& applicationName, QObject* parent = nullptr);

    void show(const QString& title, const QString& message, int timeoutMs) override;
    void withdraw() override;

private:
    QString applicationName_;
    quint32 shownId_ = 0;
};

#pragma once

#include <QString>

// Transient desktop notifications, for desktops without a notification area
// to show a balloon in.
class Notifications {
public:
    virtual ~Notifications() = default;

    // Replaces the notification this object showed last, if it still shows.
    virtual void show(const QString& title, const QString& message, int timeoutMs) = 0;
    // Takes down the notification this object showed last.
    virtual void withdraw() = 0;
};

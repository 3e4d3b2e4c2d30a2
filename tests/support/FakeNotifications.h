/*
 * Withdrawing only adds to a count, so what was shown stays in the list; the third argument of
 * show is dropped.
 */
#pragma once

#include "platform/Notifications.h"

#include <QStringList>

// Records the desktop notifications instead of showing them.
class FakeNotifications final : public Notifications {
public:
    struct Shown {
        QString title;
        QString message;
    };

    void show(const QString& title, const QString& message, int) override {
        shown.append({title, message});
    }
    void withdraw() override { ++withdrawn; }

    QList<Shown> shown;
    int withdrawn = 0;
};

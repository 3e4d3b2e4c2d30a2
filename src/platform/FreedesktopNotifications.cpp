/*
 * Sends desktop notifications as asynchronous D-Bus calls and keeps one piece of state, the number
 * the server gave the last one. That number arrives with the reply through the event loop, and
 * later calls use it to replace or close that notification.
 */
#include "FreedesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

QDBusMessage notificationCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(const QString& applicationName, QObject* parent)
    : QObject(parent)
    , applicationName_(applicationName) {}

void FreedesktopNotifications::show(const QString& title, const QString& message, int timeoutMs) {
    QDBusMessage call = notificationCall(QStringLiteral("Notify"));
    // The second argument names the notification to replace; 0 asks for a new one. If the server
    // answered 7 last time, passing 7 updates that one in place.
    call << applicationName_ << shownId_ << QStringLiteral("dialog-information") << title << message
         << QStringList() << QVariantMap() << timeoutMs;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<quint32> reply = *w;
        // An error reply, as when no server runs, leaves the number as it was.
        if (reply.isValid())
            shownId_ = reply.value();
        w->deleteLater();
    });
}

void FreedesktopNotifications::withdraw() {
    if (shownId_ == 0)
        return;
    QDBusMessage call = notificationCall(QStringLiteral("CloseNotification"));
    call << shownId_;
    QDBusConnection::sessionBus().asyncCall(call);
    // Back to 0, so the next show() asks for a new notification and a second withdraw() does
    // nothing.
    shownId_ = 0;
}

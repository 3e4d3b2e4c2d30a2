#include "LogindPowerControl.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

// The login manager answers at once, refusal included; one that does not
// answer is taken as a refusal after this long, not the default 25 seconds.
constexpr int CallTimeoutMs = 5000;

} // namespace

LogindPowerControl::LogindPowerControl(const QDBusConnection& bus)
    : bus_(bus) {}

void LogindPowerControl::powerOff(Answer answered) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // Not interactive: nobody is asked for a password, it is allowed or not.
    call << false;
    // A call that fails at once (no bus) still finishes through the event
    // loop, so the answer never arrives before this returns.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, CallTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         answered(!finished->isError());
                     });
}

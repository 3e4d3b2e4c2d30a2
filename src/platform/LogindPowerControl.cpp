#include "LogindPowerControl.h"

#include <QDBusMessage>

namespace {

// The login manager answers at once, refusal included; a bus that does not
// answer must not hold the program up for the default 25 seconds.
constexpr int CallTimeoutMs = 5000;

} // namespace

LogindPowerControl::LogindPowerControl(const QDBusConnection& bus)
    : bus_(bus) {}

bool LogindPowerControl::powerOff() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // Not interactive: nobody is asked for a password, it is allowed or not.
    call << false;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, CallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

/*
 * Asks systemd's manager about units and has it start, stop, enable or disable them, through
 * blocking D-Bus calls. Looking goes through unitState, whose two properties become one State;
 * control uses the same look to refuse early with its own texts before it sends a change. Queries
 * report failure in their result, changes by throwing a ServiceError. Calls that change something
 * go through ChangeCall and get the long timeout, since a person may have to answer.
 */
#include "SystemdServices.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariant>

#include <optional>

namespace {

const QString Service = QStringLiteral("org.freedesktop.systemd1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString Manager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString Unit = QStringLiteral("org.freedesktop.systemd1.Unit");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
// systemd answers at once; one that does not is not waited for long.
constexpr int CallTimeoutMs = 5000;
// A change may wait for the administrator to type a password into the
// desktop's polkit agent.
constexpr int AuthorizedCallTimeoutMs = 120000;

QDBusMessage ManagerCall(const QString& method) {
    return QDBusMessage::createMethodCall(Service, ManagerPath, Manager, method);
}

// A call that changes a unit: systemd asks polkit, which may ask the user.
QDBusMessage ChangeCall(const QString& method) {
    // Without this flag polkit would refuse a caller who needs to authenticate instead of asking
    // for the password.
    QDBusMessage call = ManagerCall(method);
    call.setInteractiveAuthorizationAllowed(true);
    return call;
}

// A reloading service is still up and counts as Running. What is not named here, "inactive" and
// "failed" among them, is Stopped.
SystemdServices::State StateOf(const QString& activeState) {
    if (activeState == QStringLiteral("active") || activeState == QStringLiteral("reloading"))
        return SystemdServices::Running;
    if (activeState == QStringLiteral("activating"))
        return SystemdServices::Starting;
    if (activeState == QStringLiteral("deactivating"))
        return SystemdServices::Stopping;
    return SystemdServices::Stopped;
}

} // namespace

SystemdServices::SystemdServices(const QDBusConnection& bus)
    : bus_(bus) {}

std::optional<SystemdServices::UnitState> SystemdServices::unitState(const QString& unit,
                                                                     QString* error) const {
    // LoadUnit, unlike GetUnit, also answers for a unit that systemd does not hold in memory, as a
    // stopped one may not be. A unit without a file still gets an object path; its LoadState then
    // says "not-found".
    QDBusMessage load = ManagerCall(QStringLiteral("LoadUnit"));
    load << unit;
    const QDBusMessage loaded = bus_.call(load, QDBus::Block, CallTimeoutMs);
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty()) {
        // Without a connection the reason lies with the bus; otherwise it is in the reply.
        if (error)
            *error = bus_.isConnected() ? loaded.errorMessage() : bus_.lastError().message();
        return std::nullopt;
    }
    const QString path = loaded.arguments().constFirst().value<QDBusObjectPath>().path();
    // A failed Get yields an empty string, not an error: the conversion of a missing or different
    // argument gives an empty variant. Callers therefore test loadState for being empty.
    const auto property = [&](const QString& name) {
        QDBusMessage get =
            QDBusMessage::createMethodCall(Service, path, Properties, QStringLiteral("Get"));
        get << Unit << name;
        const QDBusMessage reply = bus_.call(get, QDBus::Block, CallTimeoutMs);
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    };
    return UnitState{property(QStringLiteral("LoadState")),
                     property(QStringLiteral("ActiveState"))};
}

SystemdServices::State SystemdServices::ServiceGetStatus(const QString& unit) const {
    const std::optional<UnitState> state = unitState(unit);
    // Three cases end as Unknown: systemd did not answer LoadUnit, the unit does not exist, or its
    // LoadState could not be read.
    if (!state || state->loadState == QStringLiteral("not-found") || state->loadState.isEmpty())
        return Unknown;
    return StateOf(state->activeState);
}

bool SystemdServices::ServiceRunning(const QString& unit) const {
    return ServiceGetStatus(unit) == Running;
}

// Also false when systemd cannot be reached; ManagerReachable tells the two apart.
bool SystemdServices::ServiceInstalled(const QString& unit) const {
    return ServiceGetStatus(unit) != Unknown;
}

bool SystemdServices::ManagerReachable() const {
    // Ping belongs to the standard Peer interface and needs no unit, so the reply depends on the
    // manager alone.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        Service, ManagerPath, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return bus_.call(ping, QDBus::Block, CallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool SystemdServices::ServiceStart(const QString& unit) {
    return control(unit, true);
}

bool SystemdServices::ServiceStop(const QString& unit) {
    return control(unit, false);
}

// systemd takes a start of a running unit, or a stop of a stopped one, as
// done; the window expects the refusal it had always met.
bool SystemdServices::control(const QString& unit, bool start) {
    // The action opens each error text, and its wording is the one ServiceError's readers get, not
    // the D-Bus method name used further down.
    const QString action = start ? QStringLiteral("StartService") : QStringLiteral("StopService");
    QString error;
    const std::optional<UnitState> state = unitState(unit, &error);
    if (!state)
        throw ServiceError(
            (action + QStringLiteral(" OpenSCManager failed: ") + error).toStdString());
    if (state->loadState == QStringLiteral("not-found") || state->loadState.isEmpty())
        throw ServiceError((action + QStringLiteral(" OpenService failed: Unit ") + unit +
                            QStringLiteral(" not found."))
                               .toStdString());
    // Only Running refuses a start. A unit that is Starting or Stopping goes on to systemd, which
    // settles it with the jobs it has queued.
    const bool running = StateOf(state->activeState) == Running;
    if (start && running)
        throw ServiceError(
            (action + QStringLiteral(" failed: An instance of the service is already running."))
                .toStdString());
    // A failed unit reads as Stopped and is refused here too, while one that is still Starting can
    // be stopped.
    if (!start && StateOf(state->activeState) == Stopped)
        throw ServiceError(
            (action + QStringLiteral(" failed: The service has not been started.")).toStdString());
    QDBusMessage call =
        ChangeCall(start ? QStringLiteral("StartUnit") : QStringLiteral("StopUnit"));
    // "replace" lets this job take the place of a queued one that conflicts with it, such as a
    // stop still waiting when a start is asked for.
    call << unit << QStringLiteral("replace");
    const QDBusMessage reply = bus_.call(call, QDBus::Block, AuthorizedCallTimeoutMs);
    // A refusal by polkit, a timeout and a lost connection all arrive as an error message rather
    // than a reply.
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw ServiceError(
            (action + QStringLiteral(" failed: ") + reply.errorMessage()).toStdString());
    // The reply means that the job is queued; whether the service comes up has to be asked with
    // ServiceGetStatus.
    return true;
}

// Makes systemd read its unit files again. Until then it goes on with the definitions it has
// loaded, so this belongs after a unit file is written or removed.
void SystemdServices::reload() {
    const QDBusMessage reply =
        bus_.call(ChangeCall(QStringLiteral("Reload")), QDBus::Block, AuthorizedCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw ServiceError(("Reload failed: " + reply.errorMessage()).toStdString());
}

// Creates the links that start the units at boot; it does not start them now.
void SystemdServices::enableUnitFiles(const QStringList& files) {
    QDBusMessage call = ChangeCall(QStringLiteral("EnableUnitFiles"));
    // Not only for this boot; replacing links that point elsewhere.
    call << files << false << true;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, AuthorizedCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw ServiceError(("EnableUnitFiles failed: " + reply.errorMessage()).toStdString());
}

void SystemdServices::disableUnitFiles(const QStringList& files) {
    QDBusMessage call = ChangeCall(QStringLiteral("DisableUnitFiles"));
    // False means the lasting links, the same ones enableUnitFiles makes, and not those kept for
    // this boot only.
    call << files << false;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, AuthorizedCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw ServiceError(("DisableUnitFiles failed: " + reply.errorMessage()).toStdString());
}

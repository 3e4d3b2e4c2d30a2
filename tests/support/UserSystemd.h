#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A systemd of the test's own: a per-user service manager in private mount
// and network namespaces, with fresh runtime and home folders. Never the
// machine's own manager, never a system instance; stopped, with everything it
// runs, when this object goes.
class UserSystemd {
public:
    // Empty when it runs; otherwise why it cannot run here.
    QString start() {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            return QStringLiteral("unshare is not installed");
        if (!QFile::exists(QString::fromLatin1(SystemdProgram)))
            return QStringLiteral("systemd is not installed");
        if (!runtime_.isValid() || !home_.isValid())
            return QStringLiteral("no temporary folders");
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(unitDirectory());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), stateDirectory());
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The manager looks for /run/systemd/system to believe systemd runs;
        // a tmpfs of the namespace gives it one without touching the real one.
        // A network namespace of its own, where not even loopback is up, keeps
        // whatever the services try (an update check) on this machine.
        process_.start(QStringLiteral("unshare"),
                       {QStringLiteral("--mount"), QStringLiteral("--net"),
                        QStringLiteral("--propagation"), QStringLiteral("private"),
                        QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("mount -t tmpfs ventaro-test /run/systemd || exit 77; "
                                       "mkdir -p /run/systemd/system && exec %1 --user")
                            .arg(QString::fromLatin1(SystemdProgram))});
        const QString bus = runtime_.filePath(QStringLiteral("bus"));
        const bool up = QTest::qWaitFor(
            [&] { return QFile::exists(bus) || process_.state() == QProcess::NotRunning; }, 30000);
        if (!up || process_.state() == QProcess::NotRunning)
            return QStringLiteral("the per-user systemd did not start here (a private mount "
                                  "namespace needs root)");
        return QString();
    }

    ~UserSystemd() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    QString busAddress() const {
        return QStringLiteral("unix:path=") + runtime_.filePath(QStringLiteral("bus"));
    }
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(busAddress(), name);
    }
    // Sets variables of the environment the manager gives its services:
    // "NAME=value" each.
    bool setEnvironment(const QStringList& assignments) const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("SetEnvironment"));
        call << assignments;
        return connect(QStringLiteral("environment")).call(call).type() ==
               QDBusMessage::ReplyMessage;
    }
    // Where the manager finds units written at run time.
    QString unitDirectory() const { return runtime_.filePath(QStringLiteral("systemd/user")); }
    // Where the manager makes a unit's StateDirectory= (its "%S").
    QString stateDirectory() const { return home_.filePath(QStringLiteral(".config")); }

    // Lets this manager run the unit `unitName` (the service's, as shipped),
    // by a drop-in that resets only what it cannot do here: it has no
    // service account to switch to (User=, Group=), and this machine refuses
    // the mounts of ProtectHome=, ProtectKernelTunables= and
    // ProtectKernelLogs= to a service (it fails with 226/NAMESPACE). A test's
    // folders, and this manager's runtime folder with its notify socket, may
    // lie in /tmp, which PrivateTmp= would hide from the service.
    bool allowSystemUnit(const QString& unitName) const {
        const QString folder = unitDirectory() + u'/' + unitName + QStringLiteral(".d");
        QFile dropIn(folder + QStringLiteral("/user-manager.conf"));
        return QDir().mkpath(folder) && dropIn.open(QIODevice::WriteOnly) &&
               dropIn.write("[Service]\nUser=\nGroup=\nProtectHome=no\n"
                            "ProtectKernelTunables=no\nProtectKernelLogs=no\nPrivateTmp=no\n") > 0;
    }

private:
    static constexpr char SystemdProgram[] = "/lib/systemd/systemd";

    QTemporaryDir runtime_;
    QTemporaryDir home_;
    QProcess process_;
};

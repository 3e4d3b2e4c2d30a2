#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A D-Bus daemon of the test's own, for stand-ins of the system's services
// written with python3-dbus: the machine's buses are never reached.
class PrivateBus {
public:
    // Empty when it runs; otherwise why it cannot run here.
    QString start() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return QStringLiteral("dbus-daemon is not installed");
        if (QProcess::execute(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import dbus, dbus.mainloop.glib, gi")}) != 0)
            return QStringLiteral("python3-dbus and python3-gi are not installed");
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                       QStringLiteral("--address=unix:dir=") + QDir::currentPath()});
        if (!daemon_.waitForReadyRead(10000))
            return QStringLiteral("dbus-daemon did not start");
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        return address_.isEmpty() ? QStringLiteral("dbus-daemon named no address") : QString();
    }

    ~PrivateBus() {
        daemon_.terminate();
        daemon_.waitForFinished();
    }

    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

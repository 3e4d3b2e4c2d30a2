#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

// A system-mode systemd booted by throwaway-root.sh: in namespaces of its
// own, on an overlay of the machine's / whose writes all go to a tmpfs, never
// on the machine's own file system. Everything it runs dies when this object
// goes, when the test ends in any other way (the parent-death signal reaches
// unshare, whose child the manager is), or with kill().
class ThrowawayRoot {
public:
    enum class Start { Up, Refused, Failed };

    explicit ThrowawayRoot(QString script)
        : script_(std::move(script))
        , marker_(QStringLiteral("ventaro-throwaway-") +
                  QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

    ~ThrowawayRoot() { kill(); }

    // Up once the manager's bus answers; otherwise why() tells why not.
    Start start(QDeadlineTimer deadline) {
        if (geteuid() != 0)
            return refuse(QStringLiteral("a system manager in a throwaway root needs root"));
        for (const char* tool : {"unshare", "nsenter", "setpriv", "busctl", "ip"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return refuse(QString::fromLatin1(tool) + QStringLiteral(" is not installed"));
        }
        for (const char* file : {"/lib/systemd/systemd", "/usr/lib/polkit-1/polkitd"}) {
            if (!QFile::exists(QString::fromLatin1(file)))
                return refuse(QString::fromLatin1(file) + QStringLiteral(" is not installed"));
        }
        process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("sh"), {script_, marker_});
        while (pid_ == 0 && process_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            process_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("root "))
                    pid_ = line.mid(5).toLongLong();
            }
        }
        if (pid_ == 0) {
            process_.waitForFinished(1000);
            if (process_.state() == QProcess::NotRunning && process_.exitCode() == 77)
                return refuse(QStringLiteral("this machine refuses the namespaces, control groups "
                                             "or overlay mount of a throwaway root"));
            return fail(QStringLiteral("the throwaway root did not come up (see its output)"));
        }
        while (!QFile::exists(path(QStringLiteral("/run/dbus/system_bus_socket")))) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return fail(QStringLiteral("the throwaway root's system bus did not come up"));
            process_.waitForFinished(100);
        }
        return Start::Up;
    }

    QString why() const { return why_; }

    // Ends the manager and everything below it (unshare ends once they all
    // have), then takes its control groups away.
    void kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        if (pid_ > 0)
            ::kill(pid_t(pid_), SIGKILL);
        else
            process_.kill();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
        QProcess::execute(QStringLiteral("sh"), {script_, marker_, QStringLiteral("cleanup")});
    }

    // A path inside, as this machine reaches it.
    QString path(const QString& inside) const {
        return QStringLiteral("/proc/%1/root").arg(pid_) + inside;
    }
    QString busAddress() const {
        return QStringLiteral("unix:path=") + path(QStringLiteral("/run/dbus/system_bus_socket"));
    }
    QString netNamespace() const { return QStringLiteral("/proc/%1/ns/net").arg(pid_); }

    // Readies `process` to run `command` inside (its mounts and processes),
    // with a plain environment of its own.
    void prepare(QProcess& process, const QStringList& command) const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral("nsenter"));
        process.setArguments(QStringList{QStringLiteral("-t"), QString::number(pid_),
                                         QStringLiteral("-m"), QStringLiteral("-p"),
                                         QStringLiteral("--")} +
                             command);
    }

    // Runs `command` inside to its end; its exit code, -1 when it did not
    // end in time. `output` gets its standard output and error.
    int run(const QStringList& command, QByteArray* output = nullptr) const {
        QProcess process;
        prepare(process, command);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start();
        const bool ended = process.waitForFinished(60000);
        if (output)
            *output = process.readAll();
        return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private:
    Start refuse(QString why) {
        why_ = std::move(why);
        return Start::Refused;
    }
    Start fail(QString why) {
        why_ = std::move(why);
        kill();
        return Start::Failed;
    }

    QString script_;
    QString marker_;
    QProcess process_;
    qint64 pid_ = 0;
    QString why_;
};

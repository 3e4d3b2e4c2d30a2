// The package's service under a real system manager: a systemd booted in a
// throwaway root gets the package installed, the service's settings written
// as an administrator would and the service enabled and started through the
// service manager's own calls. The service then runs as its account, reads
// its sensor (the simulator), serves its metrics, mails its alarm to a local
// server, keeps its autosave private, and its power-off countdown reaches a
// stand-in for logind that asks the root's own polkit, which lets the
// service's account through and no other. Nothing can power anything off:
// logind is masked there and its name is the stand-in's before the service
// starts.
//
// It needs root and the package: VENTARO_DEB names the .deb.

#include "LocalSmtpServer.h"
#include "LoopbackPorts.h"
#include "MetricsScrape.h"
#include "ThrowawayRoot.h"
#include "platform/SystemdServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using Listener = LocalSmtpServer::Listener;

namespace {

const QString Unit = QStringLiteral("Ventaro_TempMonitor.service");
const QString StateFolder = QStringLiteral("/var/lib/ventaro");
const QString Scenario = QStringLiteral("/usr/local/share/ventaro-test/pellago-rh-alarm.scenario");
const QString FakeLogind = QStringLiteral("/usr/local/lib/ventaro-test/fake_logind.py");
const QString Package = QStringLiteral("/var/cache/ventaro-test/ventaro.deb");
const QString Recipient = QStringLiteral("anna@example.com");
// How long the root may take to boot, and the package to install.
constexpr int BootTimeoutMs = 60000;
// All the service does, from its start; its last job, the autosave, comes a
// minute after it (the shortest period). Generous, and a bound for a failing
// run too, which then ends well within CTest's limit.
constexpr int ServiceJobsTimeoutMs = 150000;

struct Account {
    uint uid = 0;
    uint gid = 0;
    QString home;
};

// The account's line of a passwd file.
std::optional<Account> AccountIn(const QString& passwd, const QString& name) {
    QFile file(passwd);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() == 7 && fields[0] == name.toUtf8())
            return Account{fields[2].toUInt(), fields[3].toUInt(), QString::fromUtf8(fields[5])};
    }
    return std::nullopt;
}

bool Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to) &&
           ::chmod(QFile::encodeName(to).constData(), 0644) == 0;
}

bool Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size();
}

struct FileMode {
    uint uid = 0;
    uint gid = 0;
    uint permissions = 0;
};

FileMode ModeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_uid, status.st_gid, uint(status.st_mode & 07777)};
}

bool Own(const QString& path, const Account& account, mode_t permissions) {
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), account.uid, account.gid) == 0 &&
           ::chmod(name.constData(), permissions) == 0;
}

} // namespace

class tst_ServiceInThrowawayRoot : public QObject {
    Q_OBJECT

    ThrowawayRoot root_{QStringLiteral(THROWAWAY_ROOT_SCRIPT)};
    int machineNet_ = -1;
    std::optional<LocalSmtpServer> mail_;
    std::optional<QNetworkAccessManager> network_;
    quint16 metricsPort_ = 0;
    Account ventaro_;
    QProcess fakeLogind_;
    qint64 fakeLogindPid_ = 0;
    QByteArray fakeLogindOutput_;
    uint mainPid_ = 0;
    QDeadlineTimer serviceJobs_;
    bool failureShown_ = false;

    // Waits, the event loop running, until `done` or the service's jobs'
    // deadline; unlike QTRY_*, a failure does not wait on beyond it.
    template <typename Done> bool waitForJob(Done done) const {
        return QTest::qWaitFor(done, int(qMax<qint64>(serviceJobs_.remainingTime(), 0)));
    }

    // A property of an object of the root's manager.
    static QVariant property(const QString& path, const QString& interface, const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), path,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << name;
        return QDBusConnection::systemBus()
            .call(get)
            .arguments()
            .value(0)
            .value<QDBusVariant>()
            .variant();
    }

    static QVariant unitProperty(const QString& unit, const QString& interface,
                                 const QString& name) {
        QDBusMessage load = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("LoadUnit"));
        load << unit;
        const QDBusMessage loaded = QDBusConnection::systemBus().call(load);
        if (loaded.type() != QDBusMessage::ReplyMessage)
            return {};
        return property(loaded.arguments().value(0).value<QDBusObjectPath>().path(), interface,
                        name);
    }

    static QString systemState() {
        return property(QStringLiteral("/org/freedesktop/systemd1"),
                        QStringLiteral("org.freedesktop.systemd1.Manager"),
                        QStringLiteral("SystemState"))
            .toString();
    }

    QByteArray metric(const QByteArray& sample) {
        return MetricSample(*network_, metricsPort_, sample);
    }

    // The stand-in's report lines of PowerOff calls so far.
    QList<QRegularExpressionMatch> powerOffCalls() {
        fakeLogindOutput_ += fakeLogind_.readAllStandardOutput();
        static const QRegularExpression call(
            QStringLiteral("^PowerOff uid=(\\d+) pid=(\\d+) authorized=(.*)$"),
            QRegularExpression::MultilineOption);
        QList<QRegularExpressionMatch> calls;
        for (auto it = call.globalMatch(QString::fromUtf8(fakeLogindOutput_)); it.hasNext();)
            calls.append(it.next());
        return calls;
    }

    void writeSettings() {
        const QString folder = root_.path(StateFolder);
        const QString file = folder + QStringLiteral("/config/Norvane/Ventaro.conf");
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        {
            QSettings settings(file, QSettings::IniFormat);
            const QList<std::pair<const char*, QVariant>> values{
                {"AutoStartMonitor", 1},
                {"AutoUpdate", 0},
                {"metrics_listen", QStringLiteral("127.0.0.1:%1").arg(metricsPort_)},
                {"AutoSaveLog", 1},
                {"AutoSaveLog_min", QStringLiteral("1")},
                {"Allarme_email", 1},
                {"smtp", QStringLiteral("127.0.0.1")},
                {"porta", QString::number(mail_->port(Listener::Open))},
                {"email", Recipient},
                {"email_ssl", 2},
                {"email_auth", 0},
                // The scenario starts at 25 °C, crosses 27 °C after ten
                // seconds and 30 °C three seconds later.
                {"Tmin", QStringLiteral("10")},
                {"Tmax", QStringLiteral("27")},
                {"Spegni_PC", 1},
                {"Tmax_shutdown", QStringLiteral("30")}};
            for (const auto& [name, value] : values)
                settings.setValue(QString::fromLatin1(name), value);
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        QVERIFY(Own(file, ventaro_, 0600));
        for (const QString& path : {folder, folder + QStringLiteral("/config"),
                                    folder + QStringLiteral("/config/Norvane")})
            QVERIFY(Own(path, ventaro_, 0700));
    }

    void startFakeLogind() {
        QVERIFY(Copy(QStringLiteral(FAKE_LOGIND_SCRIPT), root_.path(FakeLogind)));
        root_.prepare(fakeLogind_, {QStringLiteral("/usr/bin/python3"), FakeLogind});
        fakeLogind_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fakeLogind_.start();
        QDeadlineTimer deadline(BootTimeoutMs);
        while (!fakeLogind_.canReadLine() && !deadline.hasExpired() &&
               fakeLogind_.state() != QProcess::NotRunning)
            fakeLogind_.waitForReadyRead(1000);
        const QByteArray ready = fakeLogind_.readLine().trimmed();
        QVERIFY2(ready.startsWith("ready "), "the stand-in for logind did not take its name");
        fakeLogindPid_ = ready.mid(6).toLongLong();
    }

private Q_SLOTS:
    void initTestCase() {
        const QString deb = qEnvironmentVariable("VENTARO_DEB");
        if (deb.isEmpty())
            QSKIP("VENTARO_DEB does not name the package to install (scripts/package.sh does)");
        QVERIFY2(QFile::exists(deb), qPrintable(deb + QStringLiteral(" does not exist")));
        if (QProcess::execute(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import dbus, dbus.mainloop.glib, gi")}) != 0)
            QSKIP("python3-dbus and python3-gi are not installed");
        const QDeadlineTimer boot(BootTimeoutMs);
        switch (root_.start(boot)) {
        case ThrowawayRoot::Start::Refused:
            QSKIP(qPrintable(root_.why()));
        case ThrowawayRoot::Start::Failed:
            QFAIL(qPrintable(root_.why()));
        case ThrowawayRoot::Start::Up:
            break;
        }
        // Every bus call of this test, the service manager's included, goes to
        // the root's bus, never to this machine's.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", root_.busAddress().toUtf8());
        QVERIFY2(QTest::qWaitFor([] { return systemState() == QStringLiteral("running"); },
                                 int(qMax<qint64>(boot.remainingTime(), 0))),
                 qPrintable(QStringLiteral("the root's manager is ") + systemState()));

        // This thread's sockets, and those of the processes and threads it
        // starts, are the root's loopback's: the mail server and the metrics
        // requests meet the service there.
        machineNet_ = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        const int rootNet =
            ::open(QFile::encodeName(root_.netNamespace()).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(machineNet_ >= 0 && rootNet >= 0);
        QVERIFY(::setns(rootNet, CLONE_NEWNET) == 0);
        ::close(rootNet);
        mail_.emplace(QStringLiteral("ventaro"), QStringLiteral("secret"));
        QVERIFY2(mail_->start(), qPrintable(mail_->errorString()));
        network_.emplace();
        metricsPort_ = FreeLoopbackPort();

        QVERIFY(Copy(deb, root_.path(Package)));
    }

    // What the service and its manager said, shown with the first failure.
    void cleanup() {
        if (!QTest::currentTestFailed() || std::exchange(failureShown_, true))
            return;
        QByteArray journal;
        root_.run({QStringLiteral("journalctl"), QStringLiteral("--no-pager"), QStringLiteral("-n"),
                   QStringLiteral("40")},
                  &journal);
        qWarning("The root's journal:\n%s", journal.constData());
        QFile log(root_.path(StateFolder + QStringLiteral("/Ventaro.log")));
        if (log.open(QIODevice::ReadOnly))
            qWarning("The service's log, its start:\n%s",
                     log.read(4000).replace("\r", "").constData());
    }

    void cleanupTestCase() {
        root_.kill();
        fakeLogind_.waitForFinished(30000);
        mail_.reset();
        network_.reset();
        if (machineNet_ >= 0) {
            QVERIFY(::setns(machineNet_, CLONE_NEWNET) == 0);
            ::close(machineNet_);
        }
    }

    void thePackageInstallsTheServicesAccountAndUnit() {
        // A fresh install, also where this machine has the package already.
        QByteArray output;
        const int installed = root_.run(
            {QStringLiteral("sh"), QStringLiteral("-ec"),
             QStringLiteral(
                 "if dpkg-query -W ventaro >/dev/null 2>&1; then dpkg --purge ventaro; fi\n"
                 "if getent passwd ventaro >/dev/null; then userdel ventaro; fi\n"
                 "if getent group ventaro >/dev/null; then groupdel ventaro; fi\n"
                 "dpkg -i \"$1\""),
             QStringLiteral("sh"), Package},
            &output);
        QVERIFY2(installed == 0, output.constData());
        const std::optional<Account> account =
            AccountIn(root_.path(QStringLiteral("/etc/passwd")), QStringLiteral("ventaro"));
        QVERIFY2(account, "the package made no account ventaro");
        ventaro_ = *account;
        QVERIFY(ventaro_.uid > 0 && ventaro_.uid < 1000);
        QCOMPARE(ventaro_.home, StateFolder);
        QVERIFY(QFile::exists(root_.path(QStringLiteral("/usr/lib/systemd/system/") + Unit)));
        QCOMPARE(unitProperty(Unit, QStringLiteral("org.freedesktop.systemd1.Unit"),
                              QStringLiteral("UnitFileState")),
                 QVariant(QStringLiteral("disabled")));
    }

    void theServiceStartsAsItsAccountThroughTheServiceManagersCalls() {
        QVERIFY(ventaro_.uid > 0);
        writeSettings();
        QVERIFY(Copy(QStringLiteral(SCENARIO_FILE), root_.path(Scenario)));
        QVERIFY(Write(root_.path(QStringLiteral("/etc/systemd/system/") + Unit +
                                 QStringLiteral(".d/simulator.conf")),
                      "[Service]\nEnvironment=VENTARO_HID=simulator:" + Scenario.toUtf8() + "\n"));
        // The stand-in holds logind's name before anything could ask for it.
        startFakeLogind();

        SystemdServices services;
        services.enableUnitFiles({Unit});
        services.reload();
        QVERIFY(services.ServiceStart(Unit));
        serviceJobs_.setRemainingTime(ServiceJobsTimeoutMs);
        // Type=notify: running once the monitor said it is ready.
        QVERIFY2(waitForJob([&] { return services.ServiceRunning(Unit); }),
                 "the service did not report itself ready");
        QCOMPARE(unitProperty(Unit, QStringLiteral("org.freedesktop.systemd1.Unit"),
                              QStringLiteral("UnitFileState")),
                 QVariant(QStringLiteral("enabled")));

        mainPid_ = unitProperty(Unit, QStringLiteral("org.freedesktop.systemd1.Service"),
                                QStringLiteral("MainPID"))
                       .toUInt();
        QVERIFY(mainPid_ > 0);
        QFile status(root_.path(QStringLiteral("/proc/%1/status").arg(mainPid_)));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QString uids = QString::number(ventaro_.uid);
        const QString expected = QStringList{uids, uids, uids, uids}.join(u'\t');
        QByteArray uidLine;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Uid:"))
                uidLine = line.mid(4).trimmed();
        }
        QCOMPARE(QString::fromLatin1(uidLine), expected);
    }

    void itReadsItsSensorAndServesItsMetrics() {
        QVERIFY2(waitForJob([this] { return metric("ventaro_readings_total").toInt() > 0; }),
                 "the service's metrics show no reading");
        QCOMPARE(metric("ventaro_sensor_info{serial=\"PRH-0002\",product=\"Pellago RH\","
                        "version=\"0100\"}"),
                 QByteArray("1"));
        QVERIFY(!metric("ventaro_temperature_celsius").isEmpty());
    }

    void itsAlarmE_mailArrives() {
        QList<ReceivedMail> received;
        QVERIFY2(waitForJob([&] { return !(received += mail_->takeReceived()).isEmpty(); }),
                 "no alarm e-mail arrived");
        QCOMPARE(received.first().rcptTos, QStringList{Recipient});
        QVERIFY2(received.first().body.contains(QStringLiteral("27.4")),
                 qPrintable(received.first().body));
    }

    void itsPowerOffIsAuthorizedForItsAccountAndNoOther() {
        QVERIFY(mainPid_ > 0);
        QVERIFY2(waitForJob([this] { return !powerOffCalls().isEmpty(); }),
                 "the service asked for no power-off");
        const QRegularExpressionMatch first = powerOffCalls().first();
        QCOMPARE(first.captured(1).toUInt(), ventaro_.uid);
        QCOMPARE(first.captured(2).toUInt(), mainPid_);
        QCOMPARE(first.captured(3), QStringLiteral("yes"));

        // The same request from another account is refused.
        const qsizetype before = powerOffCalls().size();
        QByteArray output;
        const int refused = root_.run(
            {QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
             QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
             QStringLiteral("busctl"), QStringLiteral("call"),
             QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"),
             QStringLiteral("b"), QStringLiteral("false")},
            &output);
        QVERIFY2(refused != 0,
                 qPrintable(QStringLiteral("nobody's PowerOff went through: ") + output));
        QVERIFY2(waitForJob([&] { return powerOffCalls().size() > before; }),
                 "nobody's PowerOff did not reach the stand-in");
        bool nobodyRefused = false;
        for (const QRegularExpressionMatch& call : powerOffCalls()) {
            const bool service = call.captured(1).toUInt() == ventaro_.uid;
            QCOMPARE(call.captured(3), service ? QStringLiteral("yes") : QStringLiteral("no"));
            nobodyRefused = nobodyRefused || call.captured(1) == QStringLiteral("65534");
        }
        QVERIFY(nobodyRefused);

        // No real power-off was in reach: logind never ran, its name is the
        // stand-in's, and the manager is not going down.
        QCOMPARE(unitProperty(QStringLiteral("systemd-logind.service"),
                              QStringLiteral("org.freedesktop.systemd1.Unit"),
                              QStringLiteral("LoadState")),
                 QVariant(QStringLiteral("masked")));
        SystemdServices services;
        QCOMPARE(services.ServiceGetStatus(QStringLiteral("systemd-logind.service")),
                 SystemdServices::Stopped);
        QDBusMessage owner = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        owner << QStringLiteral("org.freedesktop.login1");
        QCOMPARE(QDBusConnection::systemBus().call(owner).arguments().value(0).toLongLong(),
                 fakeLogindPid_);
        QCOMPARE(systemState(), QStringLiteral("running"));
    }

    void itsAutosaveIsPrivateToItsAccount() {
        QVERIFY(mainPid_ > 0);
        const QString folder = root_.path(StateFolder);
        const auto autosaves = [&] {
            return QDir(folder).entryInfoList({QStringLiteral("AutoSave*.log")}, QDir::Files);
        };
        QVERIFY2(
            waitForJob([&] { return !autosaves().isEmpty() && autosaves().first().size() > 0; }),
            "the service wrote no autosave");
        const QString autosave = autosaves().first().filePath();
        QFile file(autosave);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The scenario's readings, as the memo shows them: 25 °C and 48 %,
        // later 27.4 °C.
        const QByteArray lines = file.readAll();
        QVERIFY2(lines.contains("; 25; 48\r\n") && lines.contains("; 27.4; "), lines.constData());
        const FileMode fileMode = ModeOf(autosave);
        QCOMPARE(fileMode.uid, ventaro_.uid);
        QCOMPARE(fileMode.gid, ventaro_.gid);
        QCOMPARE(fileMode.permissions, 0600u);
        const FileMode folderMode = ModeOf(folder);
        QCOMPARE(folderMode.uid, ventaro_.uid);
        QCOMPARE(folderMode.permissions, 0700u);

        // A minute on, the same monitor still runs: its watchdog pings reach
        // the manager.
        QCOMPARE(unitProperty(Unit, QStringLiteral("org.freedesktop.systemd1.Service"),
                              QStringLiteral("MainPID"))
                     .toUInt(),
                 mainPid_);
        QCOMPARE(unitProperty(Unit, QStringLiteral("org.freedesktop.systemd1.Service"),
                              QStringLiteral("NRestarts"))
                     .toUInt(),
                 0u);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceInThrowawayRoot)
#include "tst_ServiceInThrowawayRoot.moc"

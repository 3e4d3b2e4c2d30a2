// The real monitor run by a real systemd as its service: a per-user manager of
// the test's own, the unit the service manager writes with a watchdog short
// enough for a test. A monitor whose process stops is killed and started
// again; one left alone keeps pinging and keeps its process.

#include "UserSystemd.h"
#include "platform/SystemdServices.h"
#include "service_manager/ServiceUnit.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int WatchdogSec = 3;
constexpr quint64 WatchdogUsec = WatchdogSec * 1000000ULL;
// Starting, stopping and the restart's own pause: bounds that only a broken
// service reaches.
constexpr int ServiceTimeoutMs = 30000;
constexpr int CallTimeoutMs = 5000;

const QString ServiceInterface = QStringLiteral("org.freedesktop.systemd1.Service");
const QString UnitInterface = QStringLiteral("org.freedesktop.systemd1.Unit");

} // namespace

class tst_ServiceWatchdog : public QObject {
    Q_OBJECT

    UserSystemd systemd_;
    QTemporaryDir scratch_;
    std::unique_ptr<SystemdServices> services_;

    QString path(const QString& name) const { return scratch_.filePath(name); }

    // One of the service's properties as systemd tells it; invalid when it
    // cannot be read.
    QVariant property(const QString& interface, const QString& name) const {
        const QDBusConnection bus = systemd_.connect(QStringLiteral("test"));
        QDBusMessage load = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("LoadUnit"));
        load << ServiceUnitName;
        const QDBusMessage unit = bus.call(load, QDBus::Block, CallTimeoutMs);
        if (unit.type() != QDBusMessage::ReplyMessage)
            return {};
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"),
            unit.arguments().value(0).value<QDBusObjectPath>().path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << name;
        const QDBusMessage value = bus.call(get, QDBus::Block, CallTimeoutMs);
        if (value.type() != QDBusMessage::ReplyMessage)
            return {};
        return value.arguments().value(0).value<QDBusVariant>().variant();
    }
    uint mainPid() const { return property(ServiceInterface, QStringLiteral("MainPID")).toUInt(); }
    uint restarts() const {
        return property(ServiceInterface, QStringLiteral("NRestarts")).toUInt();
    }
    // Active: a notify service is only once its process has said it is ready.
    bool running() const { return services_->ServiceRunning(ServiceUnitName); }

    void writeFile(const QString& name, const QByteArray& text) {
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }

private Q_SLOTS:
    void initTestCase() {
        const QString why = systemd_.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const std::optional<QString> unit =
            ServiceUnitText(QStringLiteral(VENTARO_MONITOR), QStringLiteral("default.target"));
        QVERIFY(unit);
        writeFile(systemd_.unitDirectory() + u'/' + ServiceUnitName, unit->toUtf8());
        QVERIFY(systemd_.allowSystemUnit(ServiceUnitName));
        // The watchdog's abort would leave a core of the monitor behind.
        writeFile(
            systemd_.unitDirectory() + u'/' + ServiceUnitName + QStringLiteral(".d/test.conf"),
            QStringLiteral("[Service]\nWatchdogSec=%1\nLimitCORE=0\n").arg(WatchdogSec).toUtf8());
        // The service's monitor keeps its settings and data in its state
        // folder, as the unit says, plays the demo sensor and fetches no
        // update.
        QVERIFY(systemd_.setEnvironment(
            {QStringLiteral("HOME=") + path(QStringLiteral("home")),
             QStringLiteral("XDG_DATA_HOME=") + path(QStringLiteral("data")),
             QStringLiteral("XDG_CACHE_HOME=") + path(QStringLiteral("cache")),
             QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + path(QStringLiteral("no-bus")),
             QStringLiteral("VENTARO_HID=simulator:") + QStringLiteral(VENTARO_SCENARIO)}));
        QVERIFY(QDir().mkpath(path(QStringLiteral("home"))));
        QSettings(systemd_.stateDirectory() + u'/' + ServiceAccount +
                      QStringLiteral("/config/Norvane/Ventaro.conf"),
                  QSettings::IniFormat)
            .setValue(QStringLiteral("AutoUpdate"), 0);
        services_ = std::make_unique<SystemdServices>(systemd_.connect(QStringLiteral("services")));
        services_->reload();
    }

    void cleanup() {
        if (!services_ || services_->ServiceGetStatus(ServiceUnitName) == SystemdServices::Stopped)
            return;
        services_->ServiceStop(ServiceUnitName);
        QTRY_COMPARE_WITH_TIMEOUT(services_->ServiceGetStatus(ServiceUnitName),
                                  SystemdServices::Stopped, ServiceTimeoutMs);
    }

    // systemd hears a ping more than three watchdog intervals after the
    // start, from the process it started.
    void aMonitorLeftAloneKeepsItsProcess() {
        const uint before = restarts();
        QVERIFY(services_->ServiceStart(ServiceUnitName));
        QTRY_VERIFY_WITH_TIMEOUT(running(), ServiceTimeoutMs);
        const uint pid = mainPid();
        const quint64 since =
            property(UnitInterface, QStringLiteral("ActiveEnterTimestampMonotonic")).toULongLong();
        QVERIFY(since > 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            property(ServiceInterface, QStringLiteral("WatchdogTimestampMonotonic")).toULongLong() >
                since + 3 * WatchdogUsec,
            ServiceTimeoutMs);
        QCOMPARE(mainPid(), pid);
        QCOMPARE(restarts(), before);
        QVERIFY(running());
    }

    void aStoppedMonitorIsStartedAgain() {
        QVERIFY(services_->ServiceStart(ServiceUnitName));
        QTRY_VERIFY_WITH_TIMEOUT(running(), ServiceTimeoutMs);
        const uint pid = mainPid();
        const uint before = restarts();
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(mainPid() != 0 && mainPid() != pid && running(), ServiceTimeoutMs);
        QCOMPARE(restarts(), before + 1);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceWatchdog)
#include "tst_ServiceWatchdog.moc"

// The service controls against a real systemd: a per-user manager of the
// test's own, never the machine's.

#include "UserSystemd.h"
#include "platform/SystemdServices.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString UnitName = QStringLiteral("ventaro-test.service");

// Runs the action and gives the text of the ServiceError it threw, or a null string when it threw
// nothing. Other exceptions pass through and fail the test.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ServiceError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

} // namespace

// The test functions share one manager and one connection. Those that install a unit remove its
// file and reload at their end, so the next function starts without it.
class tst_SystemdServices : public QObject {
    Q_OBJECT

    UserSystemd systemd_;
    // Made only once the manager runs, as it needs a connection to it.
    std::unique_ptr<SystemdServices> services_;

    // The extra lines land inside the [Service] section, after ExecStart, and each must end in its
    // own line break. The manager knows nothing of the file until reload() is called. A QVERIFY
    // that fails in here returns from this helper only, and the caller goes on.
    void writeUnit(const QString& name = UnitName, const QByteArray& service = {}) {
        QFile unit(systemd_.unitDirectory() + u'/' + name);
        QVERIFY(unit.open(QIODevice::WriteOnly));
        unit.write("[Unit]\nDescription=A stand-in service\n\n"
                   "[Service]\nExecStart=/bin/sleep 1000\n" +
                   service +
                   "\n"
                   "[Install]\nWantedBy=default.target\n");
    }

private Q_SLOTS:
    void initTestCase() {
        const QString why = systemd_.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        services_ = std::make_unique<SystemdServices>(systemd_.connect(QStringLiteral("tests")));
    }

    void aMissingServiceIsNotInstalled() {
        QVERIFY(services_->ManagerReachable());
        QCOMPARE(services_->ServiceGetStatus(QStringLiteral("no-such.service")),
                 SystemdServices::Unknown);
        QVERIFY(!services_->ServiceInstalled(QStringLiteral("no-such.service")));
        QVERIFY(!services_->ServiceRunning(QStringLiteral("no-such.service")));
        // The text tells which step failed: a unit that isn't there fails at "OpenService", while
        // one in the wrong state, as in the next test, fails with plain "StartService failed".
        const QString start =
            ErrorOf([this] { services_->ServiceStart(QStringLiteral("no-such.service")); });
        QVERIFY2(start.startsWith(QStringLiteral("StartService OpenService failed: ")) &&
                     start.contains(QStringLiteral("no-such.service")),
                 qPrintable(start));
        QVERIFY(ErrorOf([this] {
                    services_->ServiceStop(QStringLiteral("no-such.service"));
                }).startsWith(QStringLiteral("StopService OpenService failed: ")));
    }

    void installedStartedStoppedRemoved() {
        writeUnit();
        // The manager has to read the new file before the unit can be seen as installed and
        // stopped.
        services_->reload();
        services_->enableUnitFiles({UnitName});
        QVERIFY(services_->ServiceInstalled(UnitName));
        QCOMPARE(services_->ServiceGetStatus(UnitName), SystemdServices::Stopped);

        QVERIFY(services_->ServiceStart(UnitName));
        // Polled, so that the test does not rely on ServiceStart() waiting until the service is
        // up.
        QTRY_VERIFY_WITH_TIMEOUT(services_->ServiceRunning(UnitName), 30000);
        // Starting a service that already runs must be an error, not a silent success.
        const QString again = ErrorOf([this] { services_->ServiceStart(UnitName); });
        QVERIFY2(again.startsWith(QStringLiteral("StartService failed: ")), qPrintable(again));

        QVERIFY(services_->ServiceStop(UnitName));
        QTRY_COMPARE_WITH_TIMEOUT(services_->ServiceGetStatus(UnitName), SystemdServices::Stopped,
                                  30000);
        QVERIFY(ErrorOf([this] {
                    services_->ServiceStop(UnitName);
                }).startsWith(QStringLiteral("StopService failed: ")));

        // Disabling comes before the file is removed, while the unit's [Install] section can still
        // be read. The reload then makes the manager forget the unit.
        services_->disableUnitFiles({UnitName});
        QVERIFY(QFile::remove(systemd_.unitDirectory() + u'/' + UnitName));
        services_->reload();
        QVERIFY(!services_->ServiceInstalled(UnitName));
    }

    // A service that takes its time to end is stopping, not stopped, until it
    // has ended: what waits for a stop before it goes on relies on that.
    void aServiceEndingIsStoppingUntilItHasEnded() {
        const QString name = QStringLiteral("ventaro-slow-stop.service");
        // It ends once the hold is gone (at the latest with the test's
        // folder), or after a minute.
        QTemporaryDir scratch;
        const QString hold = scratch.filePath(QStringLiteral("hold"));
        QVERIFY(QFile(hold).open(QIODevice::WriteOnly));
        // The stop command loops for as long as the hold file exists, which keeps the unit in its
        // stopping state for as long as the test wants. TimeoutStopSec is 120, above the command's
        // own limit of 60 seconds, so systemd doesn't cut the stop short first.
        writeUnit(name, "ExecStop=/usr/bin/timeout 60 /bin/sh -c \"while [ -e '" +
                            QFile::encodeName(hold) +
                            "' ]; do sleep 0.1; done\"\n"
                            "TimeoutStopSec=120\n");
        services_->reload();
        QCOMPARE(ErrorOf([&] { services_->ServiceStart(name); }), QString());
        QTRY_VERIFY_WITH_TIMEOUT(services_->ServiceRunning(name), 30000);

        QCOMPARE(ErrorOf([&] { services_->ServiceStop(name); }), QString());
        // systemd sets about a stop at once.
        QTRY_COMPARE_WITH_TIMEOUT(services_->ServiceGetStatus(name), SystemdServices::Stopping,
                                  10000);
        // A service that is stopping counts as not running, yet it is still installed.
        QVERIFY(!services_->ServiceRunning(name));
        QVERIFY(services_->ServiceInstalled(name));
        // With the hold gone the loop ends at its next look, about 0.1 seconds later, and systemd
        // can finish the stop.
        QVERIFY(QFile::remove(hold));
        QTRY_COMPARE_WITH_TIMEOUT(services_->ServiceGetStatus(name), SystemdServices::Stopped,
                                  30000);

        QVERIFY(QFile::remove(systemd_.unitDirectory() + u'/' + name));
        services_->reload();
    }

    // With no bus behind the connection, the questions answer Unknown or false without throwing,
    // while the changes throw. The text then names "OpenSCManager", the step before a unit is
    // looked up.
    void noSystemdToSpeakTo() {
        SystemdServices nobody(QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nobody")));
        QCOMPARE(nobody.ServiceGetStatus(UnitName), SystemdServices::Unknown);
        QVERIFY(!nobody.ServiceInstalled(UnitName));
        QVERIFY(!nobody.ManagerReachable());
        QVERIFY(ErrorOf([&nobody] {
                    nobody.ServiceStart(UnitName);
                }).startsWith(QStringLiteral("StartService OpenSCManager failed: ")));
        QVERIFY(
            ErrorOf([&nobody] { nobody.reload(); }).startsWith(QStringLiteral("Reload failed: ")));
    }
};

QTEST_GUILESS_MAIN(tst_SystemdServices)
#include "tst_SystemdServices.moc"

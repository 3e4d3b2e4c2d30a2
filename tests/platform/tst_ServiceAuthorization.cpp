// The calls that change a service may ask the administrator through the
// desktop's polkit agent; the calls that only look never do. Checked against
// a stand-in for systemd's manager on a bus of the test's own.

#include "platform/SystemdServices.h"

#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class tst_ServiceAuthorization : public QObject {
    Q_OBJECT

    QProcess bus_;
    QProcess manager_;
    QString address_;

    QList<QByteArray> calls_;

    // The stand-in's report lines so far.
    qsizetype reported() {
        while (manager_.canReadLine())
            calls_ << manager_.readLine().trimmed();
        return calls_.size();
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        if (QProcess::execute(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import dbus, dbus.mainloop.glib, gi")}) != 0)
            QSKIP("python3-dbus and python3-gi are not installed");
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--address=unix:dir=") + QDir::currentPath()});
        QVERIFY(bus_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(bus_.readLine().trimmed());
        manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager_.start(QStringLiteral("/usr/bin/python3"),
                       {QFINDTESTDATA("fake_systemd1.py"), address_});
        QVERIFY(QTest::qWaitFor([this] { return manager_.canReadLine(); }, 10000));
        QCOMPARE(manager_.readLine().trimmed(), QByteArray("ready"));
    }

    void cleanupTestCase() {
        manager_.terminate();
        manager_.waitForFinished();
        bus_.terminate();
        bus_.waitForFinished();
    }

    void onlyTheChangesMayAskTheAdministrator() {
        SystemdServices services(QDBusConnection::connectToBus(address_, QStringLiteral("window")));
        const QString unit = QStringLiteral("Ventaro_TempMonitor.service");
        QVERIFY(services.ServiceStart(unit));
        QVERIFY(services.ServiceRunning(unit));
        QVERIFY(services.ServiceStop(unit));
        services.reload();
        services.enableUnitFiles({unit});
        services.disableUnitFiles({unit});
        // Each look at the unit loads it and reads two properties.
        const int looks = 3;
        QTRY_COMPARE(reported(), looks * 3 + 5);
        for (const QByteArray& call : std::as_const(calls_)) {
            const bool changes = !call.startsWith("LoadUnit") && !call.startsWith("Get");
            QVERIFY2(call.endsWith(changes ? " true" : " false"), call.constData());
        }
        for (const char* method :
             {"StartUnit", "StopUnit", "Reload", "EnableUnitFiles", "DisableUnitFiles"})
            QVERIFY2(calls_.contains(QByteArray(method) + " true"), method);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceAuthorization)
#include "tst_ServiceAuthorization.moc"

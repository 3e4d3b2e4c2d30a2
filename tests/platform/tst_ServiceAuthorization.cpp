// The calls that change a service may ask the administrator through the
// desktop's polkit agent; the calls that only look never do. Checked against
// a stand-in for systemd's manager on a bus of the test's own.

#include "PrivateBus.h"
#include "platform/SystemdServices.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

class tst_ServiceAuthorization : public QObject {
    Q_OBJECT

    PrivateBus bus_;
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
        const QString why = bus_.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        address_ = bus_.address();
        manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager_.start(QStringLiteral("/usr/bin/python3"),
                       {QFINDTESTDATA("fake_systemd1.py"), address_});
        QVERIFY(QTest::qWaitFor([this] { return manager_.canReadLine(); }, 10000));
        QCOMPARE(manager_.readLine().trimmed(), QByteArray("ready"));
    }

    void cleanupTestCase() {
        manager_.terminate();
        manager_.waitForFinished();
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

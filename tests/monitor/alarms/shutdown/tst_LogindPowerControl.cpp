/*
 * Checks how LogindPowerControl asks for a power-off over D-Bus and how it reports the answer. A
 * Python process plays the manager on a private bus and prints each request it gets, so a test
 * sees both ends: the request on the process's output and the answer in the callback. The bus is
 * started first, then the manager, then the connection under test.
 */
#include "PrivateBus.h"
#include "platform/LogindPowerControl.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

#include <optional>

// The login manager's power-off, against a bus of the test's own with a
// stand-in for the manager: the machine's system bus is never reached.
class TestLogindPowerControl : public QObject {
    Q_OBJECT

    PrivateBus bus_;
    // Filled in by initTestCase(); both helpers below depend on it.
    QString address_;

    // The stand-in, started on the private bus and answering as told.
    bool startManager(QProcess& manager, const char* answer) {
        manager.setProgram(QStringLiteral("/usr/bin/python3"));
        manager.setArguments(
            {QFINDTESTDATA("fake_login1.py"), address_, QString::fromLatin1(answer)});
        manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager.start();
        // Waits for the word "ready", for ten seconds at most, so that no test calls a manager
        // that is not up yet.
        return QTest::qWaitFor([&manager] { return manager.canReadLine(); }, 10000) &&
               manager.readLine().trimmed() == "ready";
    }

    // Qt keeps bus connections by name, so every test and row uses a name of its own to get a
    // fresh one.
    QDBusConnection privateBus(const QString& name) {
        return QDBusConnection::connectToBus(address_, name);
    }

private slots:
    void initTestCase() {
        const QString why = bus_.start();
        // A skip in initTestCase() skips the tests as well: without a private bus there is nothing
        // to run them against.
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        address_ = bus_.address();
    }

    void asksTheManagerWithoutInteraction_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("allowed") << QByteArray("accept") << true;
        QTest::newRow("denied") << QByteArray("refuse") << false;
    }

    void asksTheManagerWithoutInteraction() {
        QFETCH(QByteArray, answer);
        QProcess manager;
        QVERIFY(startManager(manager, answer.constData()));
        const QDBusConnection bus = privateBus(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(bus.isConnected());

        LogindPowerControl power(bus);
        // Stays empty until the callback runs, which tells "no answer yet" from "refused".
        std::optional<bool> accepted;
        power.powerOff([&accepted](bool a) { accepted = a; });
        QTRY_VERIFY(accepted.has_value());
        QTEST(*accepted, "accepted");
        QTRY_VERIFY(manager.canReadLine());
        // The false is the argument of PowerOff that would allow the user to be asked for a
        // password. Reading all the output also shows that there was one request and no more.
        QCOMPARE(manager.readAll().trimmed(), QByteArray("PowerOff false"));

        manager.terminate();
        manager.waitForFinished();
    }

    // The caller goes on while the manager keeps the request: the answer
    // comes through the event loop once the manager gives it.
    void aHeldRequestHoldsNothingUp() {
        QProcess manager;
        QVERIFY(startManager(manager, "hold"));
        const QDBusConnection bus = privateBus(QStringLiteral("held"));
        LogindPowerControl power(bus);
        std::optional<bool> accepted;
        power.powerOff([&accepted](bool a) { accepted = a; });
        QTRY_VERIFY(manager.canReadLine());
        QCOMPARE(manager.readLine().trimmed(), QByteArray("PowerOff false"));
        // The request has arrived and powerOff() has long returned, but no answer was made up
        // meanwhile.
        QVERIFY(!accepted.has_value());

        manager.write("\n");
        QTRY_VERIFY(accepted.has_value());
        QVERIFY(*accepted);
        manager.terminate();
        manager.waitForFinished();
    }

    void noManagerIsRefusal() {
        const QDBusConnection bus = privateBus(QStringLiteral("no manager"));
        QVERIFY(bus.isConnected());
        LogindPowerControl power(bus);
        std::optional<bool> accepted;
        power.powerOff([&accepted](bool a) { accepted = a; });
        // Even with no manager on the bus the callback must not run inside powerOff(); the refusal
        // comes later, through the event loop.
        QVERIFY(!accepted.has_value());
        QTRY_VERIFY(accepted.has_value());
        QVERIFY(!*accepted);
    }
};

QTEST_GUILESS_MAIN(TestLogindPowerControl)
#include "tst_LogindPowerControl.moc"

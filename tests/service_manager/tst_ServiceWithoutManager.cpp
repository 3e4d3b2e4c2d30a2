// The service manager's window on a bus where no systemd answers: it tells
// that no service manager is there, not that the service is off.

#include "FakePrompts.h"
#include "FakeShell.h"
#include "PrivateBus.h"
#include "common/log/DiagnosticLog.h"
#include "common/widgets/RoundLed.h"
#include "platform/Clock.h"
#include "platform/SystemdServices.h"
#include "service_manager/ServiceUnit.h"
#include "service_manager/TForm1.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The bus is private to the test, so a systemd running on the machine cannot answer in place of
// the missing one.
class tst_ServiceWithoutManager : public QObject {
    Q_OBJECT

    PrivateBus bus_;
    QTemporaryDir scratch_;
    SystemClock clock_;
    FakePrompts prompts_;
    FakeShell shell_;

private Q_SLOTS:
    void initTestCase() {
        // start() hands back a reason when it has no bus, and an empty text when it has one. A
        // skip here skips the whole test case, since nothing below means much without that bus.
        const QString why = bus_.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        // The log is given the address of clock_, which is a member and so lives as long as the
        // tests do.
        InitLog({QStringLiteral("[Ventaro_Service] "),
                 scratch_.filePath(QStringLiteral("Ventaro.log")), &clock_});
    }

    void theStatusSaysNoManagerAnswers() {
        // Connecting by address under a name of its own keeps this apart from the desktop's
        // session bus.
        SystemdServices services(
            QDBusConnection::connectToBus(bus_.address(), QStringLiteral("window")));
        QVERIFY(!services.ManagerReachable());
        // Every path lies in the scratch folder, and /bin/false always fails, so no admin command
        // could succeed from here.
        const ServiceSetup setup{
            .monitorPath = scratch_.filePath(QStringLiteral("Ventaro")),
            .unitDirectory = scratch_.filePath(QStringLiteral("units/")),
            .shippedUnitFile = scratch_.filePath(QStringLiteral("shipped/") + ServiceUnitName),
            .wantedBy = QStringLiteral("default.target"),
            .userSettingsFile = scratch_.filePath(QStringLiteral("user/Ventaro.conf")),
            .adminCommand = {QStringLiteral("/bin/false")},
            .autosaveCopyDir = scratch_.filePath(QStringLiteral("cache/")),
        };
        TForm1 window(setup, services, prompts_, shell_);
        window.FormCreate();
        // The LED is also off for a stopped service; only this text tells the two cases apart.
        QCOMPARE(window.txtServiceStatus->text(), QStringLiteral("No service manager reachable"));
        QVERIFY(!window.iLedServiceStatus->isOn());
        QVERIFY(!window.btnStart->isEnabled());
        QVERIFY(!window.btnStop->isEnabled());
    }
};

QTEST_MAIN(tst_ServiceWithoutManager)
#include "tst_ServiceWithoutManager.moc"

// The service manager's window against a real systemd: a per-user manager of
// the test's own, never the machine's. The service it installs runs the real
// monitor, headless, on a simulated sensor.

#include "FakePrompts.h"
#include "FakeShell.h"
#include "LogMessages.h"
#include "UserSystemd.h"
#include "common/log/DiagnosticLog.h"
#include "common/widgets/RoundLed.h"
#include "platform/Clock.h"
#include "platform/ProcessTools.h"
#include "platform/SystemdServices.h"
#include "service_manager/ServiceAdmin.h"
#include "service_manager/ServiceUnit.h"
#include "service_manager/TForm1.h"

#include <QDBusMessage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Upper bound for waiting on systemd and the monitor. The waits poll and end as soon as their
// condition holds, so a passing run does not spend this time.
constexpr int ServiceTimeoutMs = 30000;
// systemd answers at once; one that does not is not waited for long.
constexpr int CallTimeoutMs = 5000;

// Start, Stop, Install, Remove: whether each is enabled.
using ButtonStates = std::array<bool, 4>;

// Packs the four states so that one QCOMPARE checks them together. The order is fixed by
// ButtonStates: {false, false, true, false} means that Install alone can be clicked.
ButtonStates StatesOf(const TForm1& window) {
    return {window.btnStart->isEnabled(), window.btnStop->isEnabled(),
            window.btnInstall->isEnabled(), window.btnRemove->isEnabled()};
}

// A file that cannot be opened reads as empty text, so a check for some content in it fails in the
// ordinary way. The file is opened without the Text flag, which keeps the "\r\n" endings that the
// log check looks for.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The tests share one systemd, one scratch folder and one set of fakes, and cleanup() puts these
// back between tests. Each test opens its own window as a local, so the window is gone before the
// members it refers to. Members are destroyed in reverse order, which ends services_ before the
// systemd it is connected to.
class tst_ServiceWindow : public QObject {
    Q_OBJECT

    UserSystemd systemd_;
    // Holds the monitor link, the user's settings, the shipped unit and the cache folders; deleted
    // with this object.
    QTemporaryDir scratch_;
    SystemClock clock_;
    // Null until initTestCase() has a running systemd to connect to. openWindow() dereferences it
    // without asking, while cleanup() checks it first.
    std::unique_ptr<SystemdServices> services_;
    // Prompts pile up here until clear(). A test that installs first and then examines the prompts
    // of a later click clears them in between.
    FakePrompts prompts_;
    FakeShell shell_;
    // Size of the log in bytes just before the latest window's FormCreate(); logSinceOpen() reads
    // from there.
    qint64 logStart_ = 0;

    QString path(const QString& name) const { return scratch_.filePath(name); }

    // The monitor under a name of this test's own, so that no other monitor
    // of the machine counts as the service's.
    QString monitorLink() const { return path(QStringLiteral("VentaroSvcTest")); }

    // The service's state folder, where its unit has the monitor keep its
    // settings and data.
    QString serviceState() const {
        // The closing slash is part of the value: callers append file names straight to it, as in
        // serviceState() + "Ventaro.log".
        return systemd_.stateDirectory() + u'/' + ServiceAccount + u'/';
    }

    QString serviceSettings() const { return ServiceSettingsFile(serviceState()); }

    // The admin program as the window runs it, without pkexec, on this
    // test's folders and as the test's own account.
    QStringList adminCommand(const QString& stateDirectory) const {
        // The program comes first, then its arguments. The state folder is a parameter so that the
        // autosave tests can point the program at a temporary folder of their own, while the unit
        // folder and target stay the same as in setup().
        return {QStringLiteral(VENTARO_SERVICE_ADMIN),
                QStringLiteral("--unit-dir"),
                systemd_.unitDirectory() + u'/',
                QStringLiteral("--wanted-by"),
                QStringLiteral("default.target"),
                QStringLiteral("--state-dir"),
                stateDirectory,
                QStringLiteral("--account"),
                QString::fromLocal8Bit(getpwuid(geteuid())->pw_name)};
    }

    // Builds a new value on each call, so a test can change its copy without touching the next
    // one. The unit folder and the target must agree with those in adminCommand(). Nothing exists
    // at shippedUnitFile unless installTakesTheShippedUnit() puts a file there, so the other
    // installs have to write a unit.
    ServiceSetup setup() const {
        return {
            .monitorPath = monitorLink(),
            .unitDirectory = systemd_.unitDirectory() + u'/',
            .shippedUnitFile = path(QStringLiteral("shipped/") + ServiceUnitName),
            .wantedBy = QStringLiteral("default.target"),
            .userSettingsFile = path(QStringLiteral("user/Ventaro.conf")),
            .adminCommand = adminCommand(serviceState()),
            .autosaveCopyDir = path(QStringLiteral("cache/")),
        };
    }

    // The log size is taken after construction and before FormCreate(), so the lines that
    // FormCreate() logs belong to this window's part. A log that does not exist yet has size 0 and
    // is then read from its beginning.
    std::unique_ptr<TForm1> openWindow(const ServiceSetup& setup) {
        auto window = std::make_unique<TForm1>(setup, *services_, prompts_, shell_);
        logStart_ = QFileInfo(LogFilePath()).size();
        window->FormCreate();
        return window;
    }
    std::unique_ptr<TForm1> openWindow() { return openWindow(setup()); }

    // Covers the latest window opened. With no service installed, opening logs five lines, at 0 to
    // 4, which is why tests use mid(5) to get at what their click logged.
    QStringList logSinceOpen() const { return LogMessages(LogFilePath(), logStart_); }

    // Exactly three values, the number that the "Copied 3 values of " checks expect; adding one
    // here means changing those. The byte array with control characters shows whether a value that
    // is not plain text survives the copy. QSettings writes the file when it goes out of scope, so
    // it is on disk on return.
    void writeUserSettings() {
        QSettings user(setup().userSettingsFile, QSettings::IniFormat);
        user.setValue(QStringLiteral("lingua"), 1);
        user.setValue(QStringLiteral("web_pass"), QByteArray("\x01\x02sealed"));
        user.setValue(QStringLiteral("web_user"), QStringLiteral("room 12"));
    }

    // A call of systemd's own, made straight as systemctl would, apart from
    // the code under test. Empty when it went through; otherwise why not.
    QString callSystemd(const QString& method, const QVariantList& arguments = {}) const {
        // Blocks for at most CallTimeoutMs. No answer in time arrives as an error message like a
        // refusal does, so both come back as text led by the method's name, for instance
        // "StopUnit: " and the reason.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.systemd1.Manager"), method);
        call.setArguments(arguments);
        const QDBusMessage reply =
            systemd_.connect(QStringLiteral("test")).call(call, QDBus::Block, CallTimeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage
                   ? QString()
                   : method + QStringLiteral(": ") + reply.errorMessage();
    }

    // The service stopped from outside the window.
    QString stopFromOutside() const {
        // A reply means that systemd has queued the stop job, not that the service has ended;
        // callers wait for the end themselves. With "replace", the job takes the place of a
        // conflicting one still queued.
        return callSystemd(QStringLiteral("StopUnit"),
                           {ServiceUnitName, QStringLiteral("replace")});
    }

    // Whatever a test left running, stopped from outside and waited for, so
    // that the next test starts without a service; empty when it has ended,
    // otherwise why it has not.
    QString endTheService() const {
        // Ended takes both views: systemd no longer has the service active and no process of the
        // monitor's name is left. Unknown counts as well as Stopped, so a state that systemd
        // cannot tell does not hold up the wait.
        const auto ended = [this] {
            const SystemdServices::State state = services_->ServiceGetStatus(ServiceUnitName);
            return (state == SystemdServices::Stopped || state == SystemdServices::Unknown) &&
                   !ProcessRunning(QStringLiteral("VentaroSvcTest"));
        };
        // A unit that is not installed is not asked to stop, as systemd would answer with an
        // error. A refusal does not fail the test by itself; it is reported if the service then
        // fails to end.
        const QString refused =
            services_->ServiceInstalled(ServiceUnitName) ? stopFromOutside() : QString();
        // qWaitFor keeps the event loop running between its checks and returns early once the
        // service has ended.
        if (QTest::qWaitFor(ended, ServiceTimeoutMs))
            return QString();
        return QStringLiteral("the service still runs after the test. ") + refused;
    }

    // The service installed and running, through the window.
    void installRunning(TForm1& window) {
        // The click installs and starts; the light turns on later, when the window has seen the
        // service run. The wait runs the event loop, so the window's timer can fire. A lit window
        // does not yet prove that the monitor's process is there, so tests that need the process
        // wait for it separately.
        QTest::mouseClick(window.btnInstall, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.iLedServiceStatus->isOn(), ServiceTimeoutMs);
    }

private Q_SLOTS:
    // The order matters: systemd must be up before it is given an environment or connected to, and
    // the link must exist before a unit names it. A skip here skips the whole test class, for
    // machines where the private manager cannot start.
    void initTestCase() {
        const QString why = systemd_.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        // A symbolic link: the real monitor runs, but under the name that the process checks
        // search for.
        QVERIFY(QFile::link(QStringLiteral(VENTARO_MONITOR), monitorLink()));
        QVERIFY(systemd_.allowSystemUnit(ServiceUnitName));
        // The service's monitor plays the demo sensor.
        QVERIFY(systemd_.setEnvironment(
            {QStringLiteral("XDG_CACHE_HOME=") + path(QStringLiteral("service-cache")),
             QStringLiteral("VENTARO_HID=simulator:") + QStringLiteral(VENTARO_SCENARIO)}));
        // Connected here and not in the constructor, because the manager answers only after
        // start(). The windows borrow this object by reference.
        services_ = std::make_unique<SystemdServices>(systemd_.connect(QStringLiteral("window")));
        // The window logs to this file, and the tests read it back through LogFilePath(). The
        // clock is handed over by address, hence a member and not a local.
        InitLog({QStringLiteral("[Ventaro_Service] "), QStringLiteral("Ventaro.log"), &clock_});
    }

    // Goes through whatever the test left: what cannot be undone fails the
    // test that left it, and nothing is waited for without a bound.
    void cleanup() {
        // Runs after failed tests too, which may have stopped halfway with prompts, files or a
        // running service left over.
        prompts_.clear();
        shell_.opened.clear();
        if (!services_)
            return;
        // Success is an empty string here and in the Reload below; those are dropped before the
        // list is judged.
        QStringList problems{endTheService()};
        // The service has been ended first, while systemd still had its unit. Whether a file was
        // there to delete is not checked, since several tests leave none.
        QFile::remove(setup().unitDirectory + ServiceUnitName);
        // Without a reload systemd would go on with the unit it had read, and the next test would
        // start with a service that has no file.
        problems << callSystemd(QStringLiteral("Reload"));
        // Comes after the service has ended, so that no monitor is still using the file. Left in
        // place, it would break the tests that expect no settings to have been copied.
        QFile::remove(serviceSettings());
        QFile::remove(setup().userSettingsFile);
        problems.removeAll(QString());
        if (!problems.isEmpty())
            QFAIL(qPrintable(problems.join(u'\n')));
    }

    void withoutTheServiceOnlyInstallIsOffered() {
        const auto window = openWindow();
        QCOMPARE(logSinceOpen(), QStringList({
                                     QStringLiteral("Ventaro_Service v=") + VENTARO_VERSION,
                                     "service name: Ventaro_TempMonitor",
                                     "Running32ON64 0",
                                     "Service not Running",
                                     "Service not installed",
                                 }));
        // With no unit there is nothing to start, stop or remove, so the third state alone is
        // true.
        QCOMPARE(StatesOf(*window), ButtonStates({false, false, true, false}));
        QVERIFY(!window->iLedServiceStatus->isOn());
        QCOMPARE(window->txtServiceStatus->text(), QStringLiteral("Service is Disabled"));
        // isVisible() would be false for any child of a window that is not on screen, so it would
        // prove nothing; isHidden() is true when the button itself has been hidden.
        QVERIFY(window->btnRefresh->isHidden());
        QCOMPARE(window->windowTitle(), QStringLiteral("Ventaro Service Status"));
    }

    void installRunsTheMonitorAsTheService() {
        // Has to precede the install, which copies these settings to the service.
        writeUserSettings();
        const auto window = openWindow();
        installRunning(*window);

        QCOMPARE(StatesOf(*window), ButtonStates({false, true, false, true}));
        QCOMPARE(window->txtServiceStatus->text(), QStringLiteral("Service is Running"));
        const QString unit = ReadAll(setup().unitDirectory + ServiceUnitName);
        // The leading newline pins the text to the start of a line. In a unit, the colon before
        // the command tells systemd not to replace environment variables in it, and the quotes
        // keep a path with spaces in one piece.
        QVERIFY(unit.contains(QStringLiteral("\nExecStart=:\"") + monitorLink() + u'"'));
        QVERIFY(unit.contains(QStringLiteral("Description=Avvia il programma \"Ventaro and "
                                             "Temperature Monitor\" come Servizio")));
        const QStringList log = logSinceOpen();
        // After the five opening lines, entry 5 is the click, 6 the report on the unit, 7 the copy
        // and 8 the start. The copy must come before the start, so that the service's first run
        // already finds the settings.
        QCOMPARE(log.mid(5, 2), QStringList({"Install", "Unit written: " + setup().unitDirectory +
                                                            ServiceUnitName +
                                                            "; Unit enabled: " + ServiceUnitName}));
        QVERIFY(log.at(7).startsWith(QStringLiteral("CS Copied 3 values of ")));
        QCOMPARE(log.at(8), QStringLiteral("StartService"));
        QVERIFY(prompts_.shown().isEmpty());

        // The copy is the service's settings, the protected value as it was.
        QSettings service(serviceSettings(), QSettings::IniFormat);
        QCOMPARE(service.value(QStringLiteral("web_pass")).toByteArray(),
                 QByteArray("\x01\x02sealed"));
        QCOMPARE(service.value(QStringLiteral("web_user")).toString(), QStringLiteral("room 12"));

        // The monitor runs as the service: headless, logging under its run number.
        // Running from systemd's view comes a moment before the program is exec'd.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessRunning(QStringLiteral("ventarosvctest")),
                                 ServiceTimeoutMs);
        const QString serviceLog = serviceState() + QStringLiteral("Ventaro.log");
        QTRY_VERIFY_WITH_TIMEOUT(LogMessages(serviceLog).contains(QStringLiteral("Startup")),
                                 ServiceTimeoutMs);
        // Read raw, because the check concerns the whole line: a tab, a number in brackets, the
        // message and the "\r\n" ending.
        QVERIFY(QRegularExpression(QStringLiteral("\t\\[\\d+\\] Startup\r\n"))
                    .match(ReadAll(serviceLog))
                    .hasMatch());
        // Its state is its account's alone.
        QCOMPARE(QFileInfo(serviceState()).permissions() & 0x0077, 0);
        // Qt keeps one hex digit of permissions for each class of user, with group and others in
        // the last two. A file of 0x6600 gives 0 under this mask; one of 0x6644 gives 0x0044 and
        // fails.
        QCOMPARE(QFileInfo(serviceLog).permissions() & 0x0077, 0);

        // Stopped, it ends at once without saving its settings.
        const QDateTime settingsWritten = QFileInfo(serviceSettings()).lastModified();
        // The time of the settings file is noted before this click, so that a save on the way out
        // would show as a later time.
        QTest::mouseClick(window->btnStop, Qt::LeftButton);
        QVERIFY2(prompts_.shown().isEmpty(), qPrintable(prompts_.texts().join(u'\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!ProcessRunning(QStringLiteral("VentaroSvcTest")),
                                 ServiceTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(StatesOf(*window), ButtonStates({true, false, false, true}),
                                  ServiceTimeoutMs);
        QCOMPARE(QFileInfo(serviceSettings()).lastModified(), settingsWritten);
        QVERIFY(!LogMessages(serviceLog).contains(QStringLiteral("Exit")));
    }

    void startAndStopErrorsAreShown() {
        const auto window = openWindow();
        // Calls the handler itself, because Start is disabled without a service and a click on a
        // disabled button does nothing.
        window->btnStartClick();
        QCOMPARE(prompts_.shown().size(), 1);
        QVERIFY(prompts_.shown().at(0).text.startsWith(
            QStringLiteral("StartService OpenService failed: ")));
        QCOMPARE(prompts_.shown().at(0).title, QStringLiteral("Ventaro_service"));

        installRunning(*window);
        // Drops the first error, so that the comparison below sees one prompt and not two.
        prompts_.clear();
        // Again called directly: while the service runs, Start is disabled.
        window->btnStartClick();
        QCOMPARE(
            prompts_.texts(),
            QStringList("StartService failed: An instance of the service is already running."));
    }

    // The package's unit for this monitor is taken as it is: no admin step.
    void installTakesTheShippedUnit() {
        ServiceSetup shipped = setup();
        // A program that always fails: had the install needed the admin step, it could not have
        // succeeded.
        shipped.adminCommand = {QStringLiteral("/bin/false")};
        // Built by the unit writer itself from the same monitor and target, so the shipped text is
        // the one that belongs to this setup.
        const std::optional<QString> text = ServiceUnitText(shipped.monitorPath, shipped.wantedBy);
        QVERIFY(text && QDir().mkpath(QFileInfo(shipped.shippedUnitFile).absolutePath()));
        QFile unit(shipped.shippedUnitFile);
        QVERIFY(unit.open(QIODevice::WriteOnly) && unit.write(text->toUtf8()) > 0);
        // Closed so that the text is on disk before the window looks at the shipped unit.
        unit.close();
        const auto window = openWindow(shipped);
        QTest::mouseClick(window->btnInstall, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->iLedServiceStatus->isOn(), ServiceTimeoutMs);

        QCOMPARE(logSinceOpen().mid(5, 2),
                 QStringList({"Install", "Unit shipped: " + shipped.shippedUnitFile +
                                             "; Unit enabled: " + ServiceUnitName}));
        QVERIFY(!QFile::exists(setup().unitDirectory + ServiceUnitName));
        prompts_.clear();
        QTest::mouseClick(window->btnRemove, Qt::LeftButton);
        // Unlike in removeStopsARunningService(), no deleted unit is reported: the shipped file is
        // not the window's to delete.
        QCOMPARE(prompts_.texts(), QStringList(QStringLiteral("Unit disabled: ") + ServiceUnitName +
                                               QStringLiteral("\nUnits reloaded")));
        // cleanup() does not know this file. If it stayed, later installs would find a shipped
        // unit and write none.
        QVERIFY(unit.remove());
    }

    void anInstallThatFailsSaysWhy() {
        ServiceSetup unrunnable = setup();
        unrunnable.monitorPath = path(QStringLiteral("it's here/Ventaro"));
        const auto window = openWindow(unrunnable);
        QTest::mouseClick(window->btnInstall, Qt::LeftButton);

        const QString error =
            QStringLiteral("Error: systemd cannot run the monitor at ") + unrunnable.monitorPath;
        QCOMPARE(prompts_.texts(), QStringList(error));
        // mid(7) cuts off the seven characters of "Error: ". The log therefore holds the bare
        // reason first and then the text as the prompt showed it.
        QCOMPARE(logSinceOpen().mid(5), QStringList({"Install", error.mid(7), error}));
        // The refusal must come before any change: neither a unit nor a copy of the settings may
        // be left behind.
        QVERIFY(!QFile::exists(setup().unitDirectory + ServiceUnitName));
        QVERIFY(!QFile::exists(serviceSettings()));
    }

    void removeStopsARunningService() {
        const auto window = openWindow();
        installRunning(*window);
        prompts_.clear();
        QTest::mouseClick(window->btnRemove, Qt::LeftButton);

        // The lines stand in the order of the steps: disabled, then deleted, then reloaded, so
        // that systemd forgets the file.
        const QString report = QStringLiteral("Unit disabled: ") + ServiceUnitName +
                               QStringLiteral("\nUnit deleted: ") + setup().unitDirectory +
                               ServiceUnitName + QStringLiteral("\nUnits reloaded");
        QCOMPARE(prompts_.texts(), QStringList(report));
        QVERIFY(logSinceOpen().contains(QStringLiteral("StopService")));
        QVERIFY(!QFile::exists(setup().unitDirectory + ServiceUnitName));
        // Waited for, since the report can be shown before the window has followed the service to
        // its end.
        QTRY_COMPARE_WITH_TIMEOUT(StatesOf(*window), ButtonStates({false, false, true, false}),
                                  ServiceTimeoutMs);
    }

    void applySettingWhileAMonitorRuns() {
        writeUserSettings();
        QProcess monitor;
        const QString name = QStringLiteral("VentaroBusy");
        QVERIFY(QFile::link(QStringLiteral("/bin/sleep"), path(name)));
        monitor.start(path(name), {QStringLiteral("600")});
        QVERIFY(monitor.waitForStarted());
        ServiceSetup busy = setup();
        busy.monitorPath = path(name);
        const auto window = openWindow(busy);

        QTest::mouseClick(window->btnCopySetting, Qt::LeftButton);
        QCOMPARE(prompts_.texts(),
                 QStringList("Application is running.\nClose all the sessions of the 'Ventaro', "
                             "then try again to apply settings to the service."));
        QVERIFY(!QFile::exists(serviceSettings()));
        QCOMPARE(logSinceOpen().mid(5), QStringList("Apply Setting"));
        // On an early failure this is not reached, and the destructor of QProcess kills the
        // process instead.
        monitor.kill();
        monitor.waitForFinished();
    }

    void applySettingCopiesWhenNoMonitorRuns() {
        writeUserSettings();
        {
            // The block ends this QSettings, which writes the file before the window copies over
            // it. The value 2 differs from the user's 1, and OnlyHere has no counterpart there.
            QSettings service(serviceSettings(), QSettings::IniFormat);
            service.setValue(QStringLiteral("lingua"), 2);
            service.setValue(QStringLiteral("OnlyHere"), QStringLiteral("kept"));
        }
        const auto window = openWindow();
        QTest::mouseClick(window->btnCopySetting, Qt::LeftButton);

        QCOMPARE(prompts_.texts().size(), 1);
        QVERIFY(prompts_.texts().at(0).startsWith(QStringLiteral("Copied 3 values of ")));
        // Entry 5 is the click and entry 6 the result, the same text as the prompt after "CS ".
        // value(1) gives an empty string if the line is absent, so the comparison fails without a
        // crash.
        QCOMPARE(logSinceOpen().mid(5).value(1), QStringLiteral("CS ") + prompts_.texts().at(0));
        QSettings service(serviceSettings(), QSettings::IniFormat);
        // The copy merges: the user's 1 replaces the service's 2, while a key that the user's file
        // lacks stays.
        QCOMPARE(service.value(QStringLiteral("lingua")).toInt(), 1);
        QCOMPARE(service.value(QStringLiteral("OnlyHere")).toString(), QStringLiteral("kept"));
        QCOMPARE(QFileInfo(serviceSettings()).permissions() & 0x0077, 0);
    }

    void applySettingRestartsTheRunningService() {
        writeUserSettings();
        const auto window = openWindow();
        installRunning(*window);
        prompts_.clear();

        // Set before the click, because the question is asked, and answered, while the click is
        // being handled.
        prompts_.setNextAnswer(Prompts::Answer::Ok);
        QTest::mouseClick(window->btnCopySetting, Qt::LeftButton);
        QCOMPARE(prompts_.shown().at(0).title, QStringLiteral("Restart Service?"));
        QCOMPARE(prompts_.shown().at(0).text,
                 QStringLiteral("The service must be restarted to apply the new setting. Do you "
                                "want to proceed?"));
        QCOMPARE(prompts_.shown().at(0).choice, Prompts::Choice::OkCancel);
        // The second prompt comes later than the click, once the settings have been copied, so its
        // arrival is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(prompts_.shown().size(), 2, ServiceTimeoutMs);
        QVERIFY(prompts_.texts().at(1).startsWith(QStringLiteral("Copied 3 values of ")));
        QTRY_VERIFY_WITH_TIMEOUT(services_->ServiceRunning(ServiceUnitName), ServiceTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(window->iLedServiceStatus->isOn(), ServiceTimeoutMs);
    }

    void applySettingCancelledLeavesTheServiceAlone() {
        writeUserSettings();
        const auto window = openWindow();
        installRunning(*window);
        // The refusal checked below depends on the monitor's process being seen, and that can lag
        // behind the light.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessRunning(QStringLiteral("VentaroSvcTest")),
                                 ServiceTimeoutMs);
        // Removes the copy that the install made, so that a file found at the end could only come
        // from this click.
        QFile::remove(serviceSettings());
        prompts_.clear();

        prompts_.setNextAnswer(Prompts::Answer::Cancel);
        QTest::mouseClick(window->btnCopySetting, Qt::LeftButton);
        // The question comes first. Cancelling leaves the monitor running, so the copy is then
        // refused for the same reason as in applySettingWhileAMonitorRuns().
        QCOMPARE(prompts_.texts().size(), 2);
        QVERIFY(prompts_.texts().at(1).startsWith(QStringLiteral("Application is running.")));
        QVERIFY(!QFile::exists(serviceSettings()));
        QVERIFY(services_->ServiceRunning(ServiceUnitName));
    }

    void openAutosave_data() {
        QTest::addColumn<QString>("custom");    // null: no value at all
        QTest::addColumn<QStringList>("files"); // in the service's data folder, oldest first
        QTest::addColumn<QString>("opened");    // relative to that folder unless absolute

        const QString noCode = QStringLiteral("AutoSave.log");
        const QString coded = QStringLiteral("AutoSave7KQ2M.log");
        QTest::newRow("only the one with no code") << QString() << QStringList(noCode) << noCode;
        QTest::newRow("a coded one newer") << QString() << QStringList({noCode, coded}) << coded;
        // The coded file is the oldest here and must still win. The five newer ones differ from
        // its pattern by a longer code, a short lower-case one, a hyphen, a lower-case name and
        // another extension.
        QTest::newRow("newer ones that no code names")
            << QString()
            << QStringList({coded, "AutoSave7KQ2M9.log", "AutoSaveab.log", "AutoSave-1.log",
                            "autosave.log", "AutoSave.txt"})
            << coded;
        // Empty but not null, so the key is written with no text in it. The search must then go on
        // as if there were no value.
        QTest::newRow("an empty name stored") << "" << QStringList(coded) << coded;
        QTest::newRow("a name stored")
            << "elsewhere/room 12.log" << QStringList(coded) << "elsewhere/room 12.log";
    }

    // The service's file, fetched as its account, opens as a copy of the
    // user's under the file's own name.
    void openAutosave() {
        QFETCH(QString, custom);
        QFETCH(QStringList, files);
        QFETCH(QString, opened);
        QTemporaryDir state;
        const QString folder = state.path() + u'/';
        // The temporary QSettings writes its file at the end of the statement. A stored name
        // becomes a full path in this folder; an empty one is stored as it is.
        if (!custom.isNull())
            QSettings(ServiceSettingsFile(folder), QSettings::IniFormat)
                .setValue(QStringLiteral("customautosavefilename"),
                          custom.isEmpty() ? custom : folder + custom);
        const QDateTime now = QDateTime::currentDateTime();
        for (qsizetype i = 0; i < files.size(); ++i) {
            QFile file(folder + files.at(i));
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each file contains its own name, so the content shows which one was copied. The
            // flush comes before the time is set, since a later write would replace that time with
            // the current one.
            QVERIFY(file.write(files.at(i).toUtf8() + "\r\n") > 0 && file.flush());
            // Gives the files times one hour apart, all in the past. Of two files, the first is
            // set 7200 seconds back and the second 3600, so the last listed is the newest.
            QVERIFY(file.setFileTime(now.addSecs(3600 * (i - files.size())),
                                     QFileDevice::FileModificationTime));
        }
        if (opened.startsWith(QStringLiteral("elsewhere/"))) {
            QVERIFY(QDir(folder).mkpath(QStringLiteral("elsewhere")));
            QVERIFY(QFile::copy(folder + files.last(), folder + opened));
        }
        ServiceSetup withFiles = setup();
        withFiles.adminCommand = adminCommand(folder);
        const auto window = openWindow(withFiles);
        QTest::mouseClick(window->btnOpenAutosave, Qt::LeftButton);

        // The copy keeps the file name without its folder: "elsewhere/room 12.log" is opened as
        // "room 12.log" in the copy folder.
        const QString copy = setup().autosaveCopyDir + QFileInfo(opened).fileName();
        QCOMPARE(shell_.opened, QStringList(copy));
        // The log names the service's own file, while the shell is given the copy.
        QCOMPARE(logSinceOpen().mid(5), QStringList("open autosave: " + folder + opened));
        QCOMPARE(ReadAll(copy), ReadAll(folder + opened));
        QCOMPARE(QFileInfo(setup().autosaveCopyDir).permissions() & 0x0077, 0);
        QVERIFY(prompts_.shown().isEmpty());
    }

    void anAutosaveThatCannotBeOpenedSaysWhy() {
        QTemporaryDir state;
        ServiceSetup empty = setup();
        empty.adminCommand = adminCommand(state.path() + u'/');
        const auto window = openWindow(empty);
        QTest::mouseClick(window->btnOpenAutosave, Qt::LeftButton);

        // With an empty folder and no stored name, the file asked for is the one without a code,
        // and the system's reason for the failure is passed on.
        const QString why = state.path() + QStringLiteral("/AutoSave.log cannot be read: No such "
                                                          "file or directory");
        QCOMPARE(prompts_.texts(),
                 QStringList(QStringLiteral("The service's autosave cannot be opened: ") + why));
        QCOMPARE(logSinceOpen().mid(5), QStringList("open autosave: " + why));
        QVERIFY(shell_.opened.isEmpty());
        // A failed fetch may not leave a partial file in the copy folder.
        QVERIFY(!QFile::exists(empty.autosaveCopyDir + QStringLiteral("AutoSave.part")));
    }

    void followsAChangeMadeOutsideWithinOnePoll() {
        const auto window = openWindow();
        installRunning(*window);
        // Taken after the install, so that the comparison below holds just what the outside stop
        // caused.
        const qint64 before = QFileInfo(LogFilePath()).size();
        QCOMPARE(stopFromOutside(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!window->iLedServiceStatus->isOn(), ServiceTimeoutMs);
        // Later polls find nothing new to log.
        window->Timer1Timer();
        window->btnRefreshClick();
        QCOMPARE(LogMessages(LogFilePath(), before),
                 QStringList({"Service not Running", "Service installed"}));
        QCOMPARE(StatesOf(*window), ButtonStates({true, false, false, true}));
    }
};

// Not the guiless main, because TForm1 and its buttons are widgets and need a QApplication.
QTEST_MAIN(tst_ServiceWindow)
#include "tst_ServiceWindow.moc"

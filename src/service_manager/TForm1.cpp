/*
 * Shows the state of the monitor's service and lets the user start, stop, install and remove it,
 * hand it settings and open its autosave. A timer keeps asking for the state, and RefreshStatus
 * turns the answer into the lamp, the text and the enabled buttons. Start and stop go through
 * SystemdServices, while settings and autosave go through the admin program. Applying settings to
 * a running service is a chain: stop, wait by timer without blocking the window, copy, start
 * again.
 */
#include "TForm1.h"

#include "AdminProgram.h"
#include "ServiceUnit.h"
#include "SettingsCopy.h"
#include "UnitInstallation.h"
#include "WaitCursor.h"
#include "common/log/DiagnosticLog.h"
#include "common/widgets/RoundLed.h"
#include "platform/DataFolders.h"
#include "platform/ProcessTools.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/SmallFileRead.h"
#include "platform/SystemdServices.h"

#include <BuildSettings.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The program's name as its boxes and its taskbar button show it.
const QString Title = QStringLiteral("Ventaro_service");

// A change made outside this window shows up at the next poll, about two seconds later at most
// while events are handled.
constexpr int PollMs = 2000;

// A report of several lines as one line of the log.
QString OneLogLine(QString report) {
    // `report` is taken by value, so the caller's text keeps its line breaks for the message box.
    return report.replace(u'\n', QStringLiteral("; "));
}
constexpr int StopCheckMs = 100;

QPushButton* AddButton(QWidget* window, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The services, prompts and shell are kept as references and must outlive the window. The widgets
// are built before the handlers are connected, since connecting needs the buttons and the timer to
// exist.
TForm1::TForm1(ServiceSetup setup, SystemdServices& services, Prompts& prompts, Shell& shell,
               QWidget* parent)
    : QWidget(parent)
    , setup_(std::move(setup))
    , services_(services)
    , prompts_(prompts)
    , shell_(shell) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ventaro Service Status"));
    buildWidgets();
    connectHandlers();
}

// The widgets and the timer are children of the window, which deletes them. The timer is only set
// up here; FormCreate starts it.
void TForm1::buildWidgets() {
    StaticText1 = new QLabel(QStringLiteral("Service Status"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    iLedServiceStatus = new RoundLed(this);
    iLedServiceStatus->setObjectName(QStringLiteral("iLedServiceStatus"));
    txtServiceStatus = new QLabel(QStringLiteral("Service Status"), this);
    txtServiceStatus->setObjectName(QStringLiteral("txtServiceStatus"));
    btnStart = AddButton(this, "btnStart", QStringLiteral("Start"));
    btnStop = AddButton(this, "btnStop", QStringLiteral("Stop"));
    btnInstall = AddButton(this, "btnInstall", QStringLiteral("Install"));
    btnRemove = AddButton(this, "btnRemove", QStringLiteral("Remove"));
    btnRefresh = AddButton(this, "btnRefresh", QStringLiteral("Refresh"));
    // This button stays hidden and out of the grid, though its handler is connected.
    btnRefresh->hide();
    btnCopySetting = AddButton(this, "btnCopySetting", QStringLiteral("Apply Setting"));
    btnOpenAutosave = AddButton(this, "btnOpenAutosave", QStringLiteral("Open Autosave"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(StaticText1, 0, 0, 1, 2);
    grid->addWidget(iLedServiceStatus, 1, 0, Qt::AlignCenter);
    grid->addWidget(txtServiceStatus, 1, 1);
    grid->addWidget(btnStart, 2, 0);
    grid->addWidget(btnStop, 2, 1);
    grid->addWidget(btnInstall, 3, 0);
    grid->addWidget(btnRemove, 3, 1);
    grid->addWidget(btnCopySetting, 4, 0);
    grid->addWidget(btnOpenAutosave, 4, 1);
    setFixedSize(350, 257);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(PollMs);
}

void TForm1::connectHandlers() {
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(btnRefresh, &QPushButton::clicked, this, &TForm1::btnRefreshClick);
    connect(btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TForm1::btnStopClick);
    connect(btnInstall, &QPushButton::clicked, this, &TForm1::btnInstallClick);
    connect(btnRemove, &QPushButton::clicked, this, &TForm1::btnRemoveClick);
    connect(btnCopySetting, &QPushButton::clicked, this, &TForm1::btnCopySettingClick);
    connect(btnOpenAutosave, &QPushButton::clicked, this, &TForm1::btnOpenAutosaveClick);
}

// To be called once after construction, as the constructor does not do it: until then no state has
// been read and the timer stands still.
void TForm1::FormCreate() {
    WriteLog(QStringLiteral("Ventaro_Service v=") + QLatin1String(Build::Version));
    WriteLog(QStringLiteral("service name: ") + ServiceName);
    WriteLog(QStringLiteral("Running32ON64 ") +
             (IsRunning32On64() ? QStringLiteral("-1") : QStringLiteral("0")));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Forced, so that the first state is logged even when it equals the starting values of
    // running_ and installed_. Refreshing before the timer starts spares the user a first interval
    // without a state.
    RefreshStatus(true);
    Timer1->start();
}

// Without systemd every unit reads as not installed; telling so keeps the
// user from installing into a manager that is not there.
QString TForm1::statusText(bool running, bool installed) const {
    if (running)
        return QStringLiteral("Service is Running");
    // The manager is asked only when the unit is neither running nor installed; an installed unit
    // that is stopped reads as disabled.
    if (!installed && !services_.ManagerReachable())
        return QStringLiteral("No service manager reachable");
    return QStringLiteral("Service is Disabled");
}

// `force` affects the log alone. The widgets are set on each call, but without `force` the two log
// lines are written only when either state has changed, so polling does not fill the log.
void TForm1::RefreshStatus(bool force) {
    const bool running = services_.ServiceRunning(ServiceUnitName);
    const bool installed = services_.ServiceInstalled(ServiceUnitName);
    // Compared before the members are overwritten below; afterwards no change could be seen.
    const bool logging = force || running != running_ || installed != installed_;
    running_ = running;
    installed_ = installed;

    if (logging)
        WriteLog(running ? QStringLiteral("Service Running")
                         : QStringLiteral("Service not Running"));
    iLedServiceStatus->setOn(running);
    txtServiceStatus->setText(statusText(running, installed));
    // Installed and stopped enables Start and Remove; installed and running enables Stop and
    // Remove; neither leaves just Install.
    btnStart->setEnabled(!running && installed);
    btnStop->setEnabled(running && installed);

    if (logging)
        WriteLog(installed ? QStringLiteral("Service installed")
                           : QStringLiteral("Service not installed"));
    btnInstall->setEnabled(!installed);
    btnRemove->setEnabled(installed);
}

void TForm1::Timer1Timer() {
    RefreshStatus(false);
}

void TForm1::btnRefreshClick() {
    RefreshStatus(false);
}

// The user's file, read as the user, goes to the admin program as its bytes.
QString TForm1::settingsCopyReport() const {
    const QString& from = setup_.userSettingsFile;
    // The limit is the one CopySettingsValues applies, so a file that is too large is turned down
    // here, before the admin program is started.
    const SmallFileRead read = ReadSmallFile(from, SettingsFileLimit);
    if (!read.bytes)
        return NothingCopied(from + u' ' + read.refusal).report;
    const AdminReply reply =
        AdminProgram(setup_.adminCommand).run({QStringLiteral("settings"), from}, *read.bytes);
    // An answered reply is passed on as it came; otherwise the "Nothing copied: " wording is put
    // in front here.
    return reply.answered ? reply.report : NothingCopied(reply.report).report;
}

// With `show` false the report goes to the log alone, so that starting the service is not held up
// by a box.
void TForm1::CopySettings(bool show) {
    const QString report = settingsCopyReport();
    if (show)
        showMessage(report);
    WriteLog(QStringLiteral("CS ") + OneLogLine(report));
}

// Turns a ServiceError into a box and false, so callers need only test the result before they go
// on.
bool TForm1::controlService(bool start) {
    WriteLog(start ? QStringLiteral("StartService") : QStringLiteral("StopService"));
    try {
        // Lives inside the try block, so it is destroyed before the handler opens its box.
        const WaitCursor wait;
        return start ? services_.ServiceStart(ServiceUnitName)
                     : services_.ServiceStop(ServiceUnitName);
    } catch (const ServiceError& error) {
        prompts_.message(Prompts::Icon::Critical, Title, QString::fromStdString(error.what()));
        return false;
    }
}

void TForm1::btnStartClick() {
    // Copied before the start, so that the service comes up with the user's current settings. The
    // start follows whatever the copy reports.
    CopySettings(false);
    if (controlService(true))
        RefreshStatus(false);
}

void TForm1::btnStopClick() {
    if (controlService(false))
        RefreshStatus(false);
}

void TForm1::btnInstallClick() {
    WriteLog(QStringLiteral("Install"));
    const UnitReport report = InstallUnit(services_, setup_);
    WriteLog(OneLogLine(report.output));
    if (report.done) {
        // A fresh install goes on as if Start had been pressed: settings are copied, then the
        // service is started.
        btnStartClick();
        return;
    }
    WriteLog(QStringLiteral("Error: ") + OneLogLine(report.output));
    showMessage(QStringLiteral("Error: ") + report.output);
}

void TForm1::btnRemoveClick() {
    WriteLog(QStringLiteral("Remove"));
    // The state is asked anew, since the last poll may be out of date. A running service must
    // accept the stop, or the unit is left in place.
    if (services_.ServiceRunning(ServiceUnitName) && !controlService(false))
        return;
    const UnitReport report = RemoveUnit(services_, setup_);
    WriteLog(OneLogLine(report.output));
    showMessage(report.output);
}

void TForm1::btnCopySettingClick() {
    WriteLog(QStringLiteral("Apply Setting"));
    if (!services_.ServiceRunning(ServiceUnitName)) {
        applySettings(false);
        return;
    }
    const Prompts::Answer answer =
        prompts_.confirm(QStringLiteral("Restart Service?"),
                         QStringLiteral("The service must be restarted to apply the new setting. "
                                        "Do you want to proceed?"),
                         Prompts::Choice::OkCancel);
    // Without an Ok the service is not stopped, and applySettings copies nothing while it finds
    // the monitor's process running.
    if (answer != Prompts::Answer::Ok) {
        applySettings(false);
        return;
    }
    // An accepted stop is not yet an ended service, so the copy and the restart are handed on to
    // run later.
    if (controlService(false))
        afterServiceStopped([this] { applySettings(true); });
}

// The service's monitor may still be ending when the stop was accepted; its
// settings are copied only once no monitor runs any more.
void TForm1::applySettings(bool restart) {
    // Looks for the file name alone, "Ventaro" for "/opt/x/Ventaro", so a monitor the user opened
    // counts as well as the service's.
    if (ProcessRunning(QFileInfo(setup_.monitorPath).fileName())) {
        showMessage(QStringLiteral("Application is running.\nClose all the sessions of the "
                                   "'Ventaro', then try again to apply settings to the service."));
        return;
    }
    // Copy first, then start: the order lets the restarted monitor find the new values.
    CopySettings(true);
    if (restart)
        controlService(true);
}

// Returns at once and runs `next` later from a timer, so the window keeps responding. `next` runs
// once the service reads as stopped or unknown, or when StopWaitMs has passed; in that last case
// the process check in applySettings still guards the copy.
void TForm1::afterServiceStopped(std::function<void()> next) {
    const QDeadlineTimer deadline(StopWaitMs);
    auto* check = new QTimer(this);
    check->setInterval(StopCheckMs);
    // The lambda outlives this call, so it holds its own copies of the deadline, the timer pointer
    // and `next`.
    connect(check, &QTimer::timeout, this, [this, check, deadline, next = std::move(next)] {
        const SystemdServices::State state = services_.ServiceGetStatus(ServiceUnitName);
        const bool ended = state == SystemdServices::Stopped || state == SystemdServices::Unknown;
        if (!ended && !deadline.hasExpired())
            return;
        // The timer is deleted later because its own signal is being handled. It must be stopped
        // before `next`, which may open a box: if events are handled meanwhile, another tick would
        // run `next` a second time.
        check->deleteLater();
        check->stop();
        next();
    });
    check->start();
}

// The service's files are its account's alone: the user opens a copy of the
// autosave, fetched by the admin program, under the file's own name.
void TForm1::btnOpenAutosaveClick() {
    const QString folder = setup_.autosaveCopyDir;
    // The bytes arrive under a passing name, because the real one is known only from the reply.
    const QString part = folder + QStringLiteral("AutoSave.part");
    const AdminReply reply =
        DataFolders::makePrivateDir(folder)
            ? AdminProgram(setup_.adminCommand).run({QStringLiteral("autosave")}, {}, part)
            : AdminReply{false, false, folder + QStringLiteral(" cannot be made")};
    WriteLog(QStringLiteral("open autosave: ") + reply.report);
    if (!reply.done) {
        // A failed run may leave part of the file behind.
        QFile::remove(part);
        showMessage(QStringLiteral("The service's autosave cannot be opened: ") + reply.report);
        return;
    }
    // On success the report is the path of the service's file, and only its last part is used:
    // "/a/b/AutoSave12.log" becomes "AutoSave12.log" in the user's folder.
    const QString copy = folder + QFileInfo(reply.report).fileName();
    // QFile::rename does not replace an existing file, so the copy from an earlier opening has to
    // go first.
    QFile::remove(copy);
    QFile::rename(part, copy);
    shell_.open(copy);
}

void TForm1::showMessage(const QString& text) {
    prompts_.message(Prompts::Icon::Information, Title, text);
}

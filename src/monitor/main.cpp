#include "common/log/LoggedPrompts.h"
#include "common/widgets/WidgetPrompts.h"
#include "monitor/alarms/mail/MailLibraries.h"
#include "monitor/sensor/HidBackendChoice.h"
#include "monitor/shell/MonitorApp.h"
#include "monitor/shell/TMainForm.h"
#include "monitor/shell/VentaroApplication.h"
#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/FreedesktopNotifications.h"
#include "platform/LogindPowerControl.h"
#include "platform/Prompts.h"
#include "platform/SignalWatcher.h"
#include "platform/SystemdNotify.h"
#include "platform/XdgShell.h"

#include <QSessionManager>

int main(int argc, char** argv) {
    // Run as a service, the monitor may be started without HOME.
    DataFolders::settleHome();
    // Before any thread starts: the mail libraries set themselves up once.
    InitMailLibraries();
    VentaroApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ventaro and Temperature Monitor"));
    app.setOrganizationName(QStringLiteral("Norvane"));
    // Hidden in the notification area the program has no window, yet runs.
    app.setQuitOnLastWindowClosed(false);

    SystemClock clock;
    // Run as a service nobody sees the screen: boxes go to the log.
    const bool headless = QGuiApplication::platformName() == QStringLiteral("offscreen");
    WidgetPrompts shownPrompts;
    LoggedPrompts loggedPrompts;
    Prompts& prompts = headless ? static_cast<Prompts&>(loggedPrompts) : shownPrompts;
    XdgShell shell;
    FreedesktopNotifications notifications(app.applicationName());
    LogindPowerControl power;
    app.setPrompts(&prompts);
    HidBackendChoice hid = ChooseHidBackend(qEnvironmentVariable("VENTARO_HID"));
    if (!hid.error.isEmpty())
        prompts.message(Prompts::Icon::Warning, app.applicationName(), hid.error);
    MonitorApp monitor({&clock, hid.backend.get(), &prompts, &shell, &notifications, &power});
    const bool shown = monitor.start();

    TMainForm& form = monitor.mainForm();
    QObject::connect(&form, &TMainForm::ended, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.EndSession(); });
    SignalWatcher stopRequests;
    QObject::connect(&stopRequests, &SignalWatcher::terminateRequested, &form,
                     &TMainForm::EndSession);
    if (shown)
        form.show();
    SystemdNotify systemd;
    QObject::connect(&form, &TMainForm::ended, &systemd, &SystemdNotify::stopping);
    return app.exec();
}

/*
 * Starts the service manager's window for an ordinary user and refuses root with exit code 1. The
 * prompts, services and shell are locals that the window holds by reference, so they are declared
 * before it and outlive it.
 */
#include "ManagerLog.h"
#include "ServiceSetup.h"
#include "TForm1.h"
#include "common/widgets/WidgetPrompts.h"
#include "platform/Clock.h"
#include "platform/SystemdServices.h"
#include "platform/XdgShell.h"

#include <QApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    // The window is the user's: each step that needs root asks for the
    // administrator's password on its own.
    if (geteuid() == 0) {
        std::fputs("Ventaro_service runs as your own user, not as root: it asks for the "
                   "administrator's password when a step needs it.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ventaro_service"));
    WidgetPrompts prompts;
    SystemClock clock;
    // The log comes after the clock and the prompts its setup uses, and before the services and
    // the window.
    InitLog(ManagerLogSetup(clock, prompts));
    SystemdServices services;
    XdgShell shell;
    TForm1 window(MachineServiceSetup(), services, prompts, shell);
    window.FormCreate();
    window.show();
    return app.exec();
}

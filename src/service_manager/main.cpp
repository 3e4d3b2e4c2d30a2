#include "Elevation.h"
#include "ManagerLog.h"
#include "ServiceSetup.h"
#include "TForm1.h"
#include "common/widgets/WidgetPrompts.h"
#include "platform/Clock.h"
#include "platform/SystemdServices.h"
#include "platform/XdgShell.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Without root the service cannot be touched: say so, and start this program
// again through pkexec when the user wants it and the machine has it.
void OfferRoot(Prompts& prompts) {
    const std::optional<ElevatedStart> elevated = ElevationCommand(
        QStandardPaths::findExecutable(QStringLiteral("pkexec")),
        QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1),
        QProcessEnvironment::systemEnvironment());
    const QString title = QCoreApplication::applicationName();
    if (!elevated) {
        prompts.message(Prompts::Icon::Warning, title, ElevationText(false));
        return;
    }
    if (prompts.confirm(title, ElevationText(true)) == Prompts::Answer::Yes)
        QProcess::startDetached(elevated->program, elevated->arguments);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ventaro_service"));
    WidgetPrompts prompts;
    if (geteuid() != 0) {
        OfferRoot(prompts);
        return 0;
    }
    SystemClock clock;
    InitLog(ManagerLogSetup(clock, prompts));
    SystemdServices services;
    XdgShell shell;
    TForm1 window(MachineServiceSetup(), services, prompts, shell);
    window.FormCreate();
    window.show();
    return app.exec();
}

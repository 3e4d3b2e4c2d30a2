#include "ServiceSetup.h"

#include "ServiceUnit.h"
#include "platform/DataFolders.h"

#include <QDir>

QString MonitorPathBeside(const QString& ownDir) {
    return QDir::cleanPath(QDir(ownDir).absoluteFilePath(QStringLiteral("../Ventaro")));
}

namespace {

// The service account's state folder: its unit has the monitor keep its
// settings (under config/) and its data there.
QString ServiceStateDir() {
    return QStringLiteral("/var/lib/") + ServiceAccount + u'/';
}

} // namespace

ServiceSetup MachineServiceSetup() {
    return {
        .monitorPath = MonitorPathBeside(DataFolders::programDir()),
        .unitDirectory = DataFolders::unitDirectory(),
        .wantedBy = QStringLiteral("multi-user.target"),
        .userSettingsFile = DataFolders::invokingUserSettingsFile(),
        .serviceSettingsFile = ServiceStateDir() + QStringLiteral("config/Norvane/Ventaro.conf"),
        .serviceDataDir = ServiceStateDir(),
    };
}

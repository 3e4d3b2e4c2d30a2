#include "ServiceSetup.h"

#include "platform/DataFolders.h"

#include <QDir>

QString MonitorPathBeside(const QString& ownDir) {
    return QDir::cleanPath(QDir(ownDir).absoluteFilePath(QStringLiteral("../Ventaro")));
}

ServiceSetup MachineServiceSetup() {
    return {
        .monitorPath = MonitorPathBeside(DataFolders::programDir()),
        .unitDirectory = DataFolders::unitDirectory(),
        .wantedBy = QStringLiteral("multi-user.target"),
        .userSettingsFile = DataFolders::invokingUserSettingsFile(),
        .serviceSettingsFile = QStringLiteral("/root/.config/Norvane/Ventaro.conf"),
        .serviceDataDir = QStringLiteral("/var/lib/Norvane/Ventaro/"),
    };
}

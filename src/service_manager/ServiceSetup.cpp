/*
 * Gathers the paths, target and command that the service window works with. The unit folder and
 * boot target come from MachineAdminPlaces, so that both sides name the same places.
 */
#include "ServiceSetup.h"

#include "AdminProgram.h"
#include "ServiceAdmin.h"
#include "ServiceUnit.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QStandardPaths>

QString MonitorPathBeside(const QString& ownDir) {
    // Cleaning resolves the ".." as text: "/opt/x/service" gives "/opt/x/Ventaro", whether or not
    // that file exists.
    return QDir::cleanPath(QDir(ownDir).absoluteFilePath(QStringLiteral("../Ventaro")));
}

ServiceSetup MachineServiceSetup() {
    const AdminPlaces admin = MachineAdminPlaces();
    return {
        .monitorPath = MonitorPathBeside(DataFolders::programDir()),
        .unitDirectory = admin.unitDirectory,
        .shippedUnitFile = QStringLiteral("/usr/lib/systemd/system/") + ServiceUnitName,
        .wantedBy = admin.wantedBy,
        .userSettingsFile = DataFolders::settingsFile(),
        .adminCommand = MachineAdminCommand(),
        .autosaveCopyDir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/Norvane/Ventaro/service/"),
    };
}

#include "DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString withTrailingSlash(QString path) {
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString userDataHome() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return location.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : location;
}

} // namespace

namespace DataFolders {

QString commonDataDir() {
    const QString overridden = qEnvironmentVariable("VENTARO_DATA_DIR");
    if (!overridden.isEmpty())
        return withTrailingSlash(overridden);
    // The service runs as root; its data belongs with the system's, not in root's home.
    if (geteuid() == 0)
        return QStringLiteral("/var/lib/Norvane/Ventaro/");
    return withTrailingSlash(userDataHome()) + QStringLiteral("Norvane/Ventaro/");
}

QString programDir() {
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

QString settingsFile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                     QStringLiteral("Ventaro"))
        .fileName();
}

} // namespace DataFolders

/*
 * Works out the program's folders from the environment, the effective user and Qt's standard
 * locations, and creates the data folders on request. Paths are computed afresh on each call, so a
 * changed environment variable can change the answer. A missing HOME has to be settled before the
 * paths that depend on it are asked for.
 */
#include "DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {

QString withTrailingSlash(QString path) {
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// The home folder of an account; empty when it has no entry.
QString homeOf(uid_t uid) {
    const passwd* entry = getpwuid(uid);
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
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

bool makePrivateDir(const QString& path) {
    // mkpath also succeeds for a folder that already exists, so its permissions are tightened
    // again on each call; parent folders made on the way are not touched.
    return QDir().mkpath(path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool makeCommonDataDir() {
    const QString folder = commonDataDir();
    // Root with VENTARO_DATA_DIR set does not count as the system service: the folder named there
    // is made private like a user's.
    const bool systemService = geteuid() == 0 && qEnvironmentVariableIsEmpty("VENTARO_DATA_DIR");
    return systemService ? QDir().mkpath(folder) : makePrivateDir(folder);
}

QString programDir() {
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

QString settingsFile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                     QStringLiteral("Ventaro"))
        .fileName();
}

void settleHome() {
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return;
    // An account without an entry or a home folder leaves HOME unset.
    const QString home = homeOf(geteuid());
    if (!home.isEmpty())
        qputenv("HOME", QFile::encodeName(home));
}

} // namespace DataFolders

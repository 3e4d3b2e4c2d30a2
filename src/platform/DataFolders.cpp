#include "DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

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

// The account that raised this program to root, if one did.
std::optional<uid_t> invokingUid() {
    for (const char* name : {"PKEXEC_UID", "SUDO_UID"}) {
        bool ok = false;
        const uint uid = qEnvironmentVariable(name).toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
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
    return QDir().mkpath(path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool makeCommonDataDir() {
    const QString folder = commonDataDir();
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

std::optional<Account> invokingAccount() {
    const std::optional<uid_t> invoker = geteuid() == 0 ? invokingUid() : std::nullopt;
    const passwd* entry = invoker ? getpwuid(*invoker) : nullptr;
    if (!entry)
        return std::nullopt;
    return Account{entry->pw_uid, entry->pw_gid};
}

QString invokingUserDataDir() {
    const std::optional<Account> invoker = invokingAccount();
    const QString home = invoker ? homeOf(invoker->uid) : QString();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share/Norvane/Ventaro/");
}

QString invokingUserSettingsFile() {
    const std::optional<uid_t> invoker = geteuid() == 0 ? invokingUid() : std::nullopt;
    const QString home = invoker ? homeOf(*invoker) : QString();
    if (home.isEmpty())
        return settingsFile();
    return home + QStringLiteral("/.config/Norvane/Ventaro.conf");
}

void settleHome() {
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return;
    const QString home = homeOf(geteuid());
    if (!home.isEmpty())
        qputenv("HOME", QFile::encodeName(home));
}

QString unitDirectory() {
    const QString overridden = qEnvironmentVariable("VENTARO_UNIT_DIR");
    return withTrailingSlash(overridden.isEmpty() ? QStringLiteral("/etc/systemd/system")
                                                  : overridden);
}

} // namespace DataFolders

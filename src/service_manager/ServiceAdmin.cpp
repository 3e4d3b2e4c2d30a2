/*
 * Carries out the setup steps of the service on disk: applying settings, writing and deleting its
 * systemd unit, and copying out an autosave. The steps that touch the state folder first call
 * ReadyAccount(), which looks up the account and makes or checks its folder, and then hold an
 * ActingAs for that account until they return; the unit steps do without it. Paths are joined by
 * plain concatenation, so the folders in AdminPlaces must end in a slash. Every failure comes back
 * as a report text in the outcome.
 */
#include "ServiceAdmin.h"

#include "ServiceUnit.h"
#include "SettingsCopy.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "platform/ActingAs.h"
#include "platform/RootOnlyFile.h"
#include "platform/WholeFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

AdminOutcome Failed(const QString& report) {
    return {false, report};
}

// The state folder is the account's own: made for it when missing, and
// otherwise taken only when it is a folder of the account's (no link).
// Nothing when so; otherwise why not.
std::optional<QString> OwnStateFolder(const QString& folder, const Account& account) {
    // cleanPath() drops the trailing slash. With it, lstat() would follow a link of that name and
    // the check for a real folder below would see the link's target.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        // Only ENOENT means the folder is missing; any other error says nothing about what is
        // there, so nothing is made.
        if (errno != ENOENT)
            return folder + QStringLiteral(" cannot be read: ") + qt_error_string(errno);
        // mkdir() makes the last folder only, so the parent must exist, and it fails if something
        // has taken the name since lstat(). Mode 0700 leaves the folder to its owner, which
        // lchown() then makes the account.
        if (::mkdir(path.constData(), 0700) != 0 ||
            ::lchown(path.constData(), account.uid, account.gid) != 0)
            return folder + QStringLiteral(" cannot be made: ") + qt_error_string(errno);
        return std::nullopt;
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != account.uid)
        return folder + QStringLiteral(" is not a folder of the service's account");
    return std::nullopt;
}

// The account the service's files are handled as, its folder ready; or why not.
struct ServiceAccountReady {
    // Set only when the folder is ready too; when empty, `refusal` holds the reason, so callers
    // test this before they use it.
    std::optional<Account> account;
    QString refusal;
};

ServiceAccountReady ReadyAccount(const AdminPlaces& places) {
    const std::optional<Account> account = AccountNamed(places.account);
    if (!account)
        return {std::nullopt, QStringLiteral("there is no account ") + places.account +
                                  QStringLiteral(" for the service")};
    if (const std::optional<QString> why = OwnStateFolder(places.stateDirectory, *account))
        return {std::nullopt, *why};
    return {account, QString()};
}

QString UnitPath(const AdminPlaces& places) {
    return places.unitDirectory + ServiceUnitName;
}

// Nothing when written; otherwise why not.
std::optional<QString> WriteUnit(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder of ") + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
    // The result is not tested here because QSaveFile remembers a failed write and then refuses to
    // commit, which CommitWhole() reports.
    file.write(text.toUtf8());
    if (const std::optional<QString> failure = CommitWhole(file))
        return QStringLiteral("cannot write ") + path + QStringLiteral(": ") + *failure;
    return std::nullopt;
}

// An autosave path named in the service's settings wins; when the settings cannot be opened or
// name none, the newest autosave in the state folder is taken.
QString AutosaveOf(const AdminPlaces& places) {
    QString path;
    if (const std::unique_ptr<SettingsStore::Key> key =
            SettingsStore(ServiceSettingsFile(places.stateDirectory)).open())
        path = key->readText(MonitorValues::CustomAutosave).value_or(QString());
    return path.isEmpty() ? NewestAutosave(places.stateDirectory) : path;
}

bool CopyWhole(QIODevice& from, QIODevice& to) {
    constexpr qint64 chunk = 64 * 1024;
    while (!from.atEnd()) {
        const QByteArray bytes = from.read(chunk);
        // An empty read before the end means a read error; without this test the loop would go
        // round forever. A short write counts as a failure as well.
        if (bytes.isEmpty() || to.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace

AdminPlaces MachineAdminPlaces() {
    return {
        .unitDirectory = QStringLiteral("/etc/systemd/system/"),
        .wantedBy = QStringLiteral("multi-user.target"),
        .stateDirectory = QStringLiteral("/var/lib/") + ServiceAccount + u'/',
        .account = ServiceAccount,
    };
}

QString ServiceSettingsFile(const QString& stateDirectory) {
    return stateDirectory + QStringLiteral("config/Norvane/Ventaro.conf");
}

AdminOutcome ApplySettings(const AdminPlaces& places, const QByteArray& userFile,
                           const QString& from) {
    const ServiceAccountReady ready = ReadyAccount(places);
    if (!ready.account)
        return Failed(NothingCopied(ready.refusal).report);
    // This must come after ReadyAccount(), since giving a new folder to another account takes
    // root's rights. The user's settings arrive as bytes, so the account needs no access to the
    // user's own file.
    const ActingAs service(ready.account);
    const SettingsCopyResult result =
        CopySettingsValues(userFile, from, ServiceSettingsFile(places.stateDirectory));
    return {result.copied, result.report};
}

AdminOutcome WriteServiceUnit(const AdminPlaces& places, const QString& monitorPath) {
    // The text and the monitor's path are both checked before the unit is touched, so a refusal
    // leaves an existing unit as it was.
    const std::optional<QString> text = ServiceUnitText(monitorPath, places.wantedBy);
    if (!text)
        return Failed(QStringLiteral("systemd cannot run the monitor at ") + monitorPath);
    // The service runs whatever is at that path: no one but root may be
    // able to put something else there.
    if (const std::optional<QString> why = NotRootOnly(monitorPath))
        return Failed(QStringLiteral("the service will not run the monitor at ") + monitorPath +
                      QStringLiteral(": ") + *why);
    const QString path = UnitPath(places);
    if (const std::optional<QString> failure = WriteUnit(path, *text))
        return Failed(*failure);
    return {true, QStringLiteral("Unit written: ") + path};
}

AdminOutcome DeleteServiceUnit(const AdminPlaces& places) {
    QFile unit(UnitPath(places));
    // A unit that is already gone counts as deleted, so the step can be repeated.
    if (unit.exists() && !unit.remove())
        return Failed(QStringLiteral("cannot delete ") + unit.fileName() + QStringLiteral(": ") +
                      unit.errorString());
    return {true, QStringLiteral("Unit deleted: ") + unit.fileName()};
}

AdminOutcome CopyAutosave(const AdminPlaces& places, QIODevice& out) {
    const ServiceAccountReady ready = ReadyAccount(places);
    if (!ready.account)
        return Failed(ready.refusal);
    const ActingAs service(ready.account);
    // Looked up and opened while `service` is in place, because the path may come from the
    // account's own settings.
    const QString path = AutosaveOf(places);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(path + QStringLiteral(" cannot be read: ") + file.errorString());
    if (!CopyWhole(file, out))
        return Failed(path + QStringLiteral(" cannot be copied: ") + file.errorString());
    // On success the report is the bare path, which tells the caller which file was copied.
    return {true, path};
}

QString NewestAutosave(const QString& dataDir) {
    // The wildcard below also lets through names such as AutoSave_old.log. This pattern keeps
    // those with at most five digits or capitals after the stem: AutoSave.log and AutoSave1A.log
    // pass, AutoSave123456.log does not.
    static const QRegularExpression ownName(QStringLiteral("^AutoSave[0-9A-Z]{0,5}\\.log$"));
    const QStringList newestFirst = QDir(dataDir).entryList(
        {QStringLiteral("AutoSave*.log")}, QDir::Files | QDir::CaseSensitive, QDir::Time);
    for (const QString& name : newestFirst) {
        if (ownName.match(name).hasMatch())
            return dataDir + name;
    }
    // With no match this plain name is returned though no such file may exist; CopyAutosave() then
    // fails to open it and names it in its report.
    return dataDir + QStringLiteral("AutoSave.log");
}

/*
 * Keeps one waiting message per kind as a small JSON file and reads it back. An entry goes through
 * ToJson on its way to disk and through FromJson on its way back, so the two must agree on the
 * field names. The class holds only the folder path, so each call goes to the disk afresh.
 * Failures to write or read end in a log line and an empty or false result, not in an exception
 * thrown here.
 */
#include "Outbox.h"

#include "common/log/DiagnosticLog.h"
#include "platform/DataFolders.h"
#include "platform/WholeFileCommit.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

// Far beyond any message this program writes; a bigger file is not one of ours.
constexpr qint64 MaxEntryBytes = 4 << 20;

QJsonObject ToJson(const OutboxEntry& entry) {
    return {{QStringLiteral("message"), entry.message},
            {QStringLiteral("first_attempt"), entry.firstAttempt.toString(Qt::ISODateWithMs)},
            {QStringLiteral("retries"), entry.retries},
            {QStringLiteral("reason"), entry.reason}};
}

// Writes `problem` only when it returns nothing; the caller puts that text in its log line.
std::optional<OutboxEntry> FromJson(const QByteArray& bytes, QString& problem) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Broken JSON gives a null document, which is no object either. Valid JSON of another shape,
    // such as an array, carries no parse error, so it needs a text of its own.
    if (!document.isObject()) {
        problem = error.error != QJsonParseError::NoError ? error.errorString()
                                                          : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    const QJsonObject json = document.object();
    OutboxEntry entry{json.value(QStringLiteral("message")).toObject(),
                      QDateTime::fromString(json.value(QStringLiteral("first_attempt")).toString(),
                                            Qt::ISODateWithMs),
                      json.value(QStringLiteral("retries")).toInt(-1),
                      json.value(QStringLiteral("reason")).toString()};
    // A missing or non-integer retry count was read as -1 and a missing date as an invalid one, so
    // this one test catches absent fields as well as bad ones. An empty reason is accepted.
    if (entry.message.isEmpty() || !entry.firstAttempt.isValid() || entry.retries < 0) {
        problem = QStringLiteral("a field is missing or out of range");
        return std::nullopt;
    }
    return entry;
}

} // namespace

Outbox::Outbox(QString folder)
    : folder_(std::move(folder)) {}

Outbox Outbox::inDataFolder() {
    return Outbox(DataFolders::commonDataDir() + QStringLiteral("outbox"));
}

QString Outbox::fileOf(const QString& kind) const {
    return QDir(folder_).filePath(kind + QStringLiteral(".json"));
}

// The steps form a chain in which the first failure sets `problem` and skips the rest. The folder
// comes first because QSaveFile creates its temporary file beside the target. Without a commit
// that temporary file is discarded and the previous entry stays as it was.
bool Outbox::save(const QString& kind, const OutboxEntry& entry) const {
    const QString path = fileOf(kind);
    QSaveFile file(path);
    std::optional<QString> problem;
    if (!DataFolders::makePrivateDir(folder_))
        problem = QStringLiteral("the folder cannot be created");
    else if (!file.open(QIODevice::WriteOnly))
        problem = file.errorString();
    else {
        // Narrowed to the owner before the first byte is written, so that the message is not in
        // the file under wider permissions.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(QJsonDocument(ToJson(entry)).toJson(QJsonDocument::Compact));
        problem = CommitWhole(file);
    }
    if (problem)
        WriteLog(QStringLiteral("Outbox: %1 not written: %2").arg(path, *problem));
    return !problem;
}

// A file that is absent is the normal case and returns without a log line. One that cannot be
// opened, is too large or fails FromJson falls through to being set aside, so the next load does
// not meet it again.
std::optional<OutboxEntry> Outbox::load(const QString& kind) const {
    const QString path = fileOf(kind);
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    QString problem;
    std::optional<OutboxEntry> entry;
    if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    else if (file.size() > MaxEntryBytes)
        problem = QStringLiteral("larger than %1 bytes").arg(MaxEntryBytes);
    else
        entry = FromJson(file.readAll(), problem);
    if (entry)
        return entry;
    // Closed before the rename, since Windows refuses to rename a file that is held open.
    file.close();
    const QString aside = path + QStringLiteral(".unreadable");
    // QFile::rename does not overwrite, so an earlier set-aside file must go first. Only the
    // latest unreadable file of a kind is therefore kept.
    QFile::remove(aside);
    const bool moved = QFile::rename(path, aside);
    WriteLog(QStringLiteral("Outbox: %1 cannot be read (%2); %3")
                 .arg(path, problem,
                      moved ? QStringLiteral("set aside as ") + aside
                            : QStringLiteral("left in place")));
    return std::nullopt;
}

void Outbox::remove(const QString& kind) const {
    QFile::remove(fileOf(kind));
}

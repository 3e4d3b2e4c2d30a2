#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A message that waits for its next attempt, as kept on disk.
struct OutboxEntry {
    // What its sender needs to try again; never a password or a token,
    // which are read from the settings at each attempt.
    QJsonObject message;
    QDateTime firstAttempt;
    // Retries made so far.
    int retries = 0;
    // Why the last attempt failed.
    QString reason;
};

// The messages that could not be delivered yet, one file per kind of
// message in a private folder, so that they survive the end of the program
// and a kill. Each file is replaced whole or not at all.
class Outbox {
public:
    explicit Outbox(QString folder);
    // The outbox of this account's data folder.
    static Outbox inDataFolder();

    // False, with a line in the log, when the entry could not be written.
    bool save(const QString& kind, const OutboxEntry& entry) const;
    // Nothing when no message of the kind waits. A file that cannot be read
    // is set aside under another name, with a line in the log, so that the
    // program goes on without it and it is there to look at.
    std::optional<OutboxEntry> load(const QString& kind) const;
    void remove(const QString& kind) const;

    QString fileOf(const QString& kind) const;

private:
    QString folder_;
};

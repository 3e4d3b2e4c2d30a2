#pragma once

#include <QByteArray>
#include <QString>

#include "common/settings/SettingsStore.h"

// The exit password as the settings key keeps it: a salted one-way hash, or
// the clear text an earlier version stored. Only ever compared with what the
// user types; the clear text of a new password is never kept.
class StoredExitPassword {
public:
    // No password.
    StoredExitPassword() = default;

    static StoredExitPassword fromHash(QByteArray hash);
    static StoredExitPassword fromClearText(QString text);

    // What the key holds, or no password when the value is absent.
    static StoredExitPassword read(SettingsStore::Key& key);

    // Writes the hash of the password into the key and returns what it now
    // holds, so the new password protects the exit at once.
    static StoredExitPassword store(SettingsStore::Key& key, const QString& password);

    bool isEmpty() const;
    bool isClearText() const { return !clearText_.isEmpty(); }
    bool matches(const QString& typed) const;

private:
    QByteArray hash_;
    QString clearText_;
};

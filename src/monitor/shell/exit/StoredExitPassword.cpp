/*
 * Keeps an exit password in one of two forms, hash or clear text, and compares typed text with it.
 * The named constructors fill one field and leave the other empty; with both empty there is no
 * password.
 */
#include "StoredExitPassword.h"

#include "common/settings/MonitorValues.h"
#include "platform/PasswordHash.h"

StoredExitPassword StoredExitPassword::fromHash(QByteArray hash) {
    StoredExitPassword stored;
    stored.hash_ = std::move(hash);
    return stored;
}

StoredExitPassword StoredExitPassword::fromClearText(QString text) {
    StoredExitPassword stored;
    stored.clearText_ = std::move(text);
    return stored;
}

StoredExitPassword StoredExitPassword::read(SettingsStore::Key& key) {
    if (!key.contains(MonitorValues::ExitPassword))
        return {};
    // Earlier versions stored the password itself, as text.
    if (key.holdsBytes(MonitorValues::ExitPassword))
        return fromHash(key.readBytes(MonitorValues::ExitPassword).value_or(QByteArray()));
    // A text that cannot be read becomes an empty one, which counts as no password.
    return fromClearText(key.readText(MonitorValues::ExitPassword).value_or(QString()));
}

StoredExitPassword StoredExitPassword::store(SettingsStore::Key& key, const QString& password) {
    StoredExitPassword stored = fromHash(PasswordHash::hash(password));
    key.writeBytes(MonitorValues::ExitPassword, stored.hash_);
    return stored;
}

bool StoredExitPassword::isEmpty() const {
    return hash_.isEmpty() && clearText_.isEmpty();
}

bool StoredExitPassword::matches(const QString& typed) const {
    // The clear text takes precedence. Callers ask isEmpty first, because without a password this
    // would verify against an empty hash.
    if (isClearText())
        return typed == clearText_;
    return PasswordHash::verify(hash_, typed);
}

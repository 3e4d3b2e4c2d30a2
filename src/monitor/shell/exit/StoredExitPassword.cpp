#include "StoredExitPassword.h"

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
    if (!key.contains(passwordValue()))
        return {};
    // Earlier versions stored the password itself, as text.
    if (key.holdsBytes(passwordValue()))
        return fromHash(key.readBytes(passwordValue()).value_or(QByteArray()));
    return fromClearText(key.readText(passwordValue()).value_or(QString()));
}

StoredExitPassword StoredExitPassword::store(SettingsStore::Key& key, const QString& password) {
    StoredExitPassword stored = fromHash(PasswordHash::hash(password));
    key.writeBytes(passwordValue(), stored.hash_);
    return stored;
}

bool StoredExitPassword::isEmpty() const {
    return hash_.isEmpty() && clearText_.isEmpty();
}

bool StoredExitPassword::matches(const QString& typed) const {
    if (isClearText())
        return typed == clearText_;
    return PasswordHash::verify(hash_, typed);
}

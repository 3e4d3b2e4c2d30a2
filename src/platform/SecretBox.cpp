/*
 * Seals a string with libsodium's secretbox under a key hashed from the machine id, and opens it
 * again. The key is never stored: both directions derive it anew, so a changed machine id makes
 * older values unreadable. Sealed bytes carry their own version and nonce, which leaves the id as
 * the one thing needed to open them.
 */
#include "SecretBox.h"

#include <QFile>
#include <QStringDecoder>

#include <sodium.h>

#include <stdexcept>

namespace {

// Changing the layout or the key derivation needs a new version, so that old
// values are rejected instead of misread.
constexpr char Version = 1;
constexpr QByteArrayView KeyContext = "Ventaro secret v1";
// One version byte, then the nonce, then the MAC with the ciphertext. With libsodium's 24-byte
// nonce and 16-byte MAC the cipher starts at 25 and the overhead is 41, so an 8-character ASCII
// password takes 49 bytes.
constexpr qsizetype NonceOffset = 1;
constexpr qsizetype CipherOffset = NonceOffset + crypto_secretbox_NONCEBYTES;
constexpr qsizetype Overhead = CipherOffset + crypto_secretbox_MACBYTES;

// The destructor wipes the key on every way out of the callers, early returns and exceptions
// included.
struct Key {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// sodium_init() gives 1 when the library was already set up, so only a negative result is a
// failure. The result is kept in a static: after a failure each later call throws too.
void initSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The cryptography library could not be initialised");
}

QByteArray machineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Without the trim, a trailing newline would become part of the key, and the two files
        // could give different keys for the same id.
        const QByteArray id = file.readAll().trimmed();
        if (!id.isEmpty())
            return id;
    }
    return {};
}

const unsigned char* bytes(QByteArrayView data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

// No key at all without a machine id: one made from the context alone would be
// the same on every machine, which is no protection.
std::optional<Key> machineKey(const QByteArray& id) {
    if (id.isEmpty())
        return std::nullopt;
    std::optional<Key> key(std::in_place);
    // The context is hashed ahead of the id, so another use of the same id with a different
    // context gets a different key.
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, sizeof key->bytes);
    crypto_generichash_update(&state, bytes(KeyContext), KeyContext.size());
    crypto_generichash_update(&state, bytes(id), id.size());
    crypto_generichash_final(&state, key->bytes, sizeof key->bytes);
    return key;
}

// Stateless makes a sequence cut off at the end count as an error instead of being held back for a
// next call.
std::optional<QString> decodeUtf8(const QByteArray& plain) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(plain);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

namespace SecretBox {

QByteArray protect(const QString& secret) {
    return protectFor(secret, machineId());
}

std::optional<QString> unprotect(const QByteArray& sealed) {
    return unprotectFor(sealed, machineId());
}

QByteArray protectFor(const QString& secret, const QByteArray& machineId) {
    initSodium();
    const std::optional<Key> key = machineKey(machineId);
    if (!key)
        throw std::runtime_error("This machine has no machine id (/etc/machine-id), so the "
                                 "password cannot be protected");
    const QByteArray plain = secret.toUtf8();
    QByteArray sealed(Overhead + plain.size(), Qt::Uninitialized);
    sealed[0] = Version;
    // A new nonce for each call: reusing one under the same key would break the encryption. It
    // also makes two seals of the same secret differ.
    randombytes_buf(bytes(sealed) + NonceOffset, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes(sealed) + CipherOffset, bytes(plain), plain.size(),
                          bytes(sealed) + NonceOffset, key->bytes);
    return sealed;
}

std::optional<QString> unprotectFor(const QByteArray& sealed, const QByteArray& machineId) {
    // The size is tested first, since it guards both the access to the version byte and the
    // subtraction below. Exactly Overhead bytes is valid and opens as an empty secret.
    if (sealed.size() < Overhead || sealed[0] != Version)
        return std::nullopt;
    initSodium();
    const std::optional<Key> key = machineKey(machineId);
    if (!key)
        return std::nullopt;
    QByteArray plain(sealed.size() - Overhead, Qt::Uninitialized);
    const QByteArrayView cipher = QByteArrayView(sealed).sliced(CipherOffset);
    // The MAC is checked here, so a wrong machine id and altered bytes both end as nothing.
    if (crypto_secretbox_open_easy(bytes(plain), bytes(cipher), cipher.size(),
                                   bytes(sealed) + NonceOffset, key->bytes) != 0)
        return std::nullopt;
    return decodeUtf8(plain);
}

} // namespace SecretBox

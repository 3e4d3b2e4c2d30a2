/*
 * Hashes passwords with libsodium's Argon2id and checks typed ones against the stored text, which
 * carries its own salt and cost parameters, so nothing else need be kept.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void initSodium() {
    // The static runs sodium_init once, even with several threads arriving together; a failure is
    // remembered and throws on each later call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The cryptography library could not be initialised");
}

} // namespace

namespace PasswordHash {

QByteArray hash(const QString& password) {
    initSodium();
    const QByteArray plain = password.toUtf8();
    // STRBYTES counts the terminating NUL, which is why verify() refuses a stored hash of that
    // size or longer.
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            stored, plain.constData(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Not enough memory to hash the password");
    return QByteArray(stored);
}

bool verify(const QByteArray& storedHash, const QString& typed) {
    // The library reads a NUL-terminated string of bounded length: anything
    // else cannot be a hash it wrote.
    if (storedHash.isEmpty() || storedHash.size() >= crypto_pwhash_STRBYTES ||
        storedHash.contains('\0'))
        return false;
    initSodium();
    const QByteArray plain = typed.toUtf8();
    return crypto_pwhash_str_verify(storedHash.constData(), plain.constData(), plain.size()) == 0;
}

} // namespace PasswordHash

// Makes the maker's update key pair, and signs the control file that offers a
// release to the update checker (see src/platform/UpdateControlFile.h).
//
//   sign_update --keygen <secret key file> <public key file>
//   sign_update <secret key file> <version> <url> <notes> <file to publish>
//
// Keys are written as hex. The public key's hex is what VENTARO_UPDATE_PUBLIC_KEY
// takes; the secret key never goes into the source tree.

#include "platform/ProgramVersion.h"
#include "platform/UpdateTransfer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <sodium.h>

#include <cstdio>
#include <optional>

namespace {

// Returns the exit code, so that a caller can report and leave in one statement. Messages go to
// the standard error, because the standard output carries the public key or the signed control
// file.
int fail(const QString& message) {
    std::fprintf(stderr, "sign_update: %s\n", qPrintable(message));
    return 1;
}

// The array is taken by non-const reference because data() first gives it a buffer of its own:
// what the library writes through the pointer reaches this array and no other that shared its
// content.
unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

// A new file only, so that a key is never overwritten by mistake.
bool writeNew(const QString& path, const QByteArray& content, QFileDevice::Permissions mode) {
    QFile file(path);
    // NewOnly makes open() fail when the file exists. The permissions are set while the file is
    // still empty, so the key is not written under wider ones. The extra 1 is the line break.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.setPermissions(mode) &&
           file.write(content + '\n') == content.size() + 1;
}

// The public file is tried only once the secret one is written, and its key is printed only when
// both are.
int keygen(const QString& secretPath, const QString& publicPath) {
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, 0);
    crypto_sign_keypair(bytes(publicKey), bytes(secretKey));
    const bool written =
        writeNew(secretPath, secretKey.toHex(), QFile::ReadOwner | QFile::WriteOwner) &&
        writeNew(publicPath, publicKey.toHex(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Done before the result is looked at, so the array is wiped after a failed write too.
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    if (!written)
        return fail(QStringLiteral("cannot write a new %1 and %2").arg(secretPath, publicPath));
    std::printf("%s\n", publicKey.toHex().constData());
    return 0;
}

// Gives nothing for a file that cannot be opened or whose hex does not decode to the exact key
// length. A secret key is 64 bytes, 128 hex digits; a public key file decodes to 32 bytes and is
// refused here.
std::optional<QByteArray> readSecretKey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = QByteArray::fromHex(file.readAll().trimmed());
    if (key.size() != crypto_sign_SECRETKEYBYTES)
        return std::nullopt;
    return key;
}

struct Release {
    // As hex text, ready for the control file, not the 32 raw bytes.
    QByteArray sha256 = {};
    qint64 size = 0;
};

std::optional<Release> releaseOf(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData() reads the file through to its end in pieces, so a large release is not held in
    // memory, and it returns false when the reading stops short.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return std::nullopt;
    return Release{hash.result().toHex(), file.size()};
}

// The signature covers the payload's exact bytes, before base64. They travel encoded inside the
// outer object, so a reader can verify the very bytes that were signed; writing the JSON anew
// could change spacing or order and break the signature.
QByteArray envelope(const QByteArray& payload, QByteArray secretKey) {
    QByteArray signature(crypto_sign_BYTES, 0);
    crypto_sign_detached(bytes(signature), nullptr,
                         reinterpret_cast<const unsigned char*>(payload.constData()),
                         quint64(payload.size()), bytes(secretKey));
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    const QJsonObject outer{{"control", QString::fromLatin1(payload.toBase64())},
                            {"signature", QString::fromLatin1(signature.toBase64())}};
    return QJsonDocument(outer).toJson();
}

// Takes the five arguments in the order of the usage text: secret key file, version, address,
// notes, release file. main() has checked their number, so the indexing here stays in range. The
// texts are checked before the key file is opened.
int sign(const QStringList& arguments) {
    const QString& version = arguments[1];
    const QString& url = arguments[2];
    if (!ProgramVersion::parse(version))
        return fail(QStringLiteral("%1 is not one to four numbers with dots").arg(version));
    // What the program would refuse is never signed.
    if (!IsDownloadUrl(QUrl(url, QUrl::StrictMode)))
        return fail(QStringLiteral("%1 is not an https: address").arg(url));
    if (!DownloadFileName(QUrl(url, QUrl::StrictMode)))
        return fail(QStringLiteral("%1 does not end in a plain file name").arg(url));
    const std::optional<QByteArray> secretKey = readSecretKey(arguments[0]);
    if (!secretKey)
        return fail(QStringLiteral("%1 holds no secret key").arg(arguments[0]));
    // Size and hash are taken from the file itself, so it has to be the very one that will be
    // published at the address.
    const std::optional<Release> release = releaseOf(arguments[4]);
    if (!release || release->size < 1)
        return fail(QStringLiteral("cannot read %1, or it is empty").arg(arguments[4]));
    const QJsonObject payload{{"version", version},
                              {"url", url},
                              {"sha256", QString::fromLatin1(release->sha256)},
                              {"size", release->size},
                              {"notes", arguments[3]}};
    std::fputs(
        envelope(QJsonDocument(payload).toJson(QJsonDocument::Compact), *secretKey).constData(),
        stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Has to come before any other call to the library. It returns 0 the first time and 1 when
    // already initialised, so only a negative value is a failure.
    if (sodium_init() < 0)
        return fail(QStringLiteral("the cryptography library could not be initialised"));
    // The number of arguments picks the mode: three with --keygen in front make keys, five sign a
    // release, and the rest get the usage text and exit code 1.
    if (arguments.size() == 3 && arguments[0] == u"--keygen")
        return keygen(arguments[1], arguments[2]);
    if (arguments.size() == 5)
        return sign(arguments);
    return fail(QStringLiteral("usage: sign_update --keygen <secret key file> <public key file>\n"
                               "       sign_update <secret key file> <version> <url> <notes> "
                               "<file to publish>"));
}

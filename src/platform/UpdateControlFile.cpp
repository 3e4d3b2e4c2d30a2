/*
 * Takes the raw bytes of a control file and gives back either a complete UpdateOffer or a short
 * reason for refusing it. read() works from the outside in: the outer JSON object, its two base64
 * fields, the signature, then the payload's own JSON, which offer() checks field by field,
 * stopping at the first bad one. The helpers share no state; each hands a failure back as an empty
 * optional or a reason text, so an offer is built only when every check has passed.
 */
#include "UpdateControlFile.h"

#include "UpdateTransfer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <sodium.h>

#include <cctype>
#include <cmath>
#include <optional>

namespace {

constexpr qsizetype Sha256Bytes = 32;
// Ties the header's own number to libsodium's, so code that includes the header needs no sodium.h.
static_assert(UpdateControlFile::PublicKeyBytes == crypto_sign_PUBLICKEYBYTES);

const QString MalformedFile = QStringLiteral("malformed control file");

struct SignedPayload {
    QByteArray payload = {};
    QByteArray signature = {};
};

std::optional<QJsonObject> jsonObject(const QByteArray& bytes) {
    QJsonParseError error = {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QByteArray> base64Field(const QJsonObject& object, QLatin1StringView name) {
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    // By default Qt skips characters outside the base64 alphabet; this option makes a single stray
    // one refuse the whole field.
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

std::optional<SignedPayload> envelope(const QByteArray& file) {
    const std::optional<QJsonObject> outer = jsonObject(file);
    if (!outer)
        return std::nullopt;
    const auto payload = base64Field(*outer, QLatin1StringView("control"));
    const auto signature = base64Field(*outer, QLatin1StringView("signature"));
    if (!payload || !signature)
        return std::nullopt;
    return SignedPayload{*payload, *signature};
}

bool signatureHolds(const SignedPayload& signedPayload, const QByteArray& publicKey) {
    // sodium_init() returns 1 when the library is already set up, so repeated calls are fine and
    // only a negative result is a failure. The sizes are compared first because the verify call
    // takes signature and key as bare pointers and reads their full fixed lengths whatever the
    // arrays hold.
    if (sodium_init() < 0 || publicKey.size() != crypto_sign_PUBLICKEYBYTES ||
        signedPayload.signature.size() != crypto_sign_BYTES)
        return false;
    const auto bytes = [](const QByteArray& data) {
        return reinterpret_cast<const unsigned char*>(data.constData());
    };
    return crypto_sign_verify_detached(bytes(signedPayload.signature), bytes(signedPayload.payload),
                                       quint64(signedPayload.payload.size()),
                                       bytes(publicKey)) == 0;
}

// A file: or ftp: address, or plain http: to another machine, in a signed
// file is still not something this program fetches.
std::optional<QUrl> downloadUrl(const QJsonValue& value) {
    // In strict mode a malformed address gives an invalid QUrl, which IsDownloadUrl() refuses,
    // instead of one that Qt has repaired.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!value.isString() || !IsDownloadUrl(url))
        return std::nullopt;
    return url;
}

// Without a size the file is malformed, however well signed.
std::variant<qint64, QString> size(const QJsonValue& value) {
    if (value.isUndefined())
        return MalformedFile;
    // The range is tested before the conversion to qint64, which is undefined for a double out of
    // range, and the negated form refuses NaN too. A size of 1048576.5 differs from its floor,
    // 1048576, and is refused, as are 0, null and "12".
    const double bytes = value.toDouble(-1);
    if (!value.isDouble() || !(bytes >= 1 && bytes <= double(UpdateControlFile::MaxSize)) ||
        bytes != std::floor(bytes))
        return QStringLiteral("bad size");
    return qint64(bytes);
}

std::optional<QByteArray> sha256(const QJsonValue& value) {
    const QByteArray hex = value.toString().toLatin1();
    if (!value.isString() || hex.size() != 2 * Sha256Bytes)
        return std::nullopt;
    // QByteArray::fromHex() skips what is not a hex digit, so without this loop 64 characters with
    // one "x" among them would decode to fewer than 32 bytes. The cast matters because isxdigit()
    // is undefined for a negative char.
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return QByteArray::fromHex(hex);
}

std::variant<UpdateOffer, QString> offer(const QJsonObject& payload) {
    const QJsonValue notes = payload.value(QLatin1StringView("notes"));
    // Notes may be left out and then become an empty text, but a "notes" of another type, null
    // included, refuses the file.
    if (!notes.isUndefined() && !notes.isString())
        return MalformedFile;
    const auto version =
        ProgramVersion::parse(payload.value(QLatin1StringView("version")).toString());
    if (!version)
        return QStringLiteral("bad version");
    const auto url = downloadUrl(payload.value(QLatin1StringView("url")));
    if (!url)
        return QStringLiteral("bad download url");
    const std::optional<QString> name = DownloadFileName(*url);
    if (!name)
        return QStringLiteral("bad download name");
    const auto checksum = sha256(payload.value(QLatin1StringView("sha256")));
    if (!checksum)
        return QStringLiteral("bad checksum");
    const auto bytes = size(payload.value(QLatin1StringView("size")));
    // Past this return the variant can only hold the number, so std::get below cannot throw.
    if (const QString* reason = std::get_if<QString>(&bytes))
        return *reason;
    return UpdateOffer{*version, *url, *checksum, std::get<qint64>(bytes), notes.toString(), *name};
}

} // namespace

namespace UpdateControlFile {

std::variant<UpdateOffer, QString> read(const QByteArray& file, const QByteArray& publicKey) {
    const std::optional<SignedPayload> signedPayload = envelope(file);
    if (!signedPayload)
        return MalformedFile;
    if (!signatureHolds(*signedPayload, publicKey))
        return QStringLiteral("bad signature");
    const std::optional<QJsonObject> payload = jsonObject(signedPayload->payload);
    if (!payload)
        return MalformedFile;
    return offer(*payload);
}

} // namespace UpdateControlFile

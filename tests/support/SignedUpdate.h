#pragma once

// Control files of the update checker signed with a key pair made for the
// run, as the maker's signing tool writes them.

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <sodium.h>

#include <optional>

struct KeyPair {
    QByteArray publicKey = {};
    QByteArray secretKey = {};
};

inline KeyPair NewKeyPair() {
    KeyPair pair{QByteArray(crypto_sign_PUBLICKEYBYTES, 0),
                 QByteArray(crypto_sign_SECRETKEYBYTES, 0)};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

inline QByteArray Signature(const QByteArray& payload, const KeyPair& key) {
    QByteArray signature(crypto_sign_BYTES, 0);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(payload.constData()),
                         quint64(payload.size()),
                         reinterpret_cast<const unsigned char*>(key.secretKey.constData()));
    return signature;
}

inline QByteArray Envelope(const QByteArray& payload, const QByteArray& signature) {
    const QJsonObject outer{{"control", QString::fromLatin1(payload.toBase64())},
                            {"signature", QString::fromLatin1(signature.toBase64())}};
    return QJsonDocument(outer).toJson();
}

// The payload offering `file`, its size signed as `file`'s own unless given.
inline QByteArray
Payload(const QJsonValue& version, const QString& url, const QByteArray& file,
        const QString& notes = QStringLiteral("Faster chart, fixed the tray icon"),
        std::optional<qint64> size = std::nullopt) {
    const QByteArray sha256 = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
    const QJsonObject payload{{"version", version},
                              {"url", url},
                              {"sha256", QString::fromLatin1(sha256)},
                              {"size", size.value_or(file.size())},
                              {"notes", notes}};
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// A control file offering `file` as `version` at `url`, signed with `key`.
inline QByteArray SignedControlFile(const KeyPair& key, const QString& version, const QString& url,
                                    const QByteArray& file) {
    const QByteArray payload = Payload(version, url, file);
    return Envelope(payload, Signature(payload, key));
}

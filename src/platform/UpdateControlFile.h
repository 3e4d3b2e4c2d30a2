#pragma once

#include "ProgramVersion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <variant>

// What the maker publishes about its newest release.
struct UpdateOffer {
    ProgramVersion version = {};
    QUrl url = {};
    // The 32 bytes of the file's SHA-256.
    QByteArray sha256 = {};
    // The file's length in bytes: a download stops as soon as more arrives.
    qint64 size = 0;
    QString notes = {};
    // The plain file name it is saved under, the last segment of `url`.
    QString fileName = {};
};

// The control file is one JSON object
//   {"control": "<base64 of the payload's UTF-8 JSON bytes>",
//    "signature": "<base64 of the Ed25519 detached signature of those bytes>"}
// around the payload
//   {"version": "1.2.0.0", "url": "https://…", "sha256": "<64 hex digits>",
//    "size": <bytes, a whole JSON number>, "notes": "…"}.
// The signature covers the payload's bytes as sent, so neither side needs a
// canonical form of JSON, and nothing in the payload is read before it holds.
// A payload without "size" is malformed: a download of no known length could
// fill the disk.
namespace UpdateControlFile {

inline constexpr qsizetype PublicKeyBytes = 32;
// Whole numbers up to here are exact in a JSON number.
inline constexpr qint64 MaxSize = qint64(1) << 53;

// The offer, or a short English reason why the file cannot be trusted.
std::variant<UpdateOffer, QString> read(const QByteArray& file, const QByteArray& publicKey);

} // namespace UpdateControlFile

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
    QString notes = {};
};

// The control file is one JSON object
//   {"control": "<base64 of the payload's UTF-8 JSON bytes>",
//    "signature": "<base64 of the Ed25519 detached signature of those bytes>"}
// around the payload
//   {"version": "1.2.0.0", "url": "https://…", "sha256": "<64 hex digits>", "notes": "…"}.
// The signature covers the payload's bytes as sent, so neither side needs a
// canonical form of JSON, and nothing in the payload is read before it holds.
namespace UpdateControlFile {

inline constexpr qsizetype PublicKeyBytes = 32;

// The offer, or a short English reason why the file cannot be trusted.
std::variant<UpdateOffer, QString> read(const QByteArray& file, const QByteArray& publicKey);

} // namespace UpdateControlFile

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Protects secrets that must be sent again (account passwords) so that any
// account of this machine can read them back and no other machine can.
namespace SecretBox {

// Throws std::runtime_error when the machine has no id to derive the key from.
QByteArray protect(const QString& secret);
// Empty optional when the bytes were not protected on this machine, or were
// altered.
std::optional<QString> unprotect(const QByteArray& sealed);

// The same for the machine with this id.
QByteArray protectFor(const QString& secret, const QByteArray& machineId);
std::optional<QString> unprotectFor(const QByteArray& sealed, const QByteArray& machineId);

} // namespace SecretBox

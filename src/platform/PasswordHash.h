#pragma once

#include <QByteArray>
#include <QString>

// Salted one-way hashes for passwords that are only ever compared.
namespace PasswordHash {

QByteArray hash(const QString& password);
bool verify(const QByteArray& storedHash, const QString& typed);

} // namespace PasswordHash

#pragma once

#include "common/settings/IniEntries.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/StoredValue.h"

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

// What of a user's settings may reach the service: only values of the
// monitor's table marked to be copied, each plain data of its row's type
// (a boolean, a whole number, a text, or the bytes of an encrypted value)
// and at most ServiceValueLimit bytes. Whatever can start a program, name a
// file, a server's address or a listen endpoint stays the service's own, and
// a serialized value ("@Variant(...)") is refused unread.
inline constexpr qsizetype ServiceValueLimit = 4096;

struct AllowedValue {
    StoredValue row;
    std::variant<bool, int, QString, QByteArray> value;
};

struct RefusedValue {
    QString key;
    QString reason;
};

struct ServiceValues {
    std::vector<AllowedValue> allowed;
    std::vector<RefusedValue> refused;
};

// In the order of the file. A key given more than once is refused each time.
ServiceValues ValuesForService(const std::vector<IniEntry>& entries);

// Writes the value in its own type.
void WriteAllowedValue(SettingsStore::Key& key, const AllowedValue& value);

#pragma once

#include "SettingsStore.h"
#include "StoredValue.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

// The values one room keeps in the settings store, each declared once by its
// owner: its row, how it reaches its control and how it is written from it.
// Whoever reads or writes the whole store decides the order across rooms.
class SettingsGroup {
public:
    // Leaves the control as it is when the value is absent.
    using Reader = std::function<void(SettingsStore::Key& key, const QString& name)>;
    using Writer = std::function<void(SettingsStore::Key& key, const QString& name)>;

    void declare(const StoredValue& value, Reader read, Writer write);

    bool owns(const StoredValue& value) const { return entries_.contains(value); }
    const std::vector<StoredValue>& values() const { return values_; }
    void read(SettingsStore::Key& key, const StoredValue& value) const;
    void write(SettingsStore::Key& key, const StoredValue& value) const;

private:
    struct Entry {
        Reader read;
        Writer write;
    };
    QHash<QString, Entry> entries_;
    std::vector<StoredValue> values_;
};

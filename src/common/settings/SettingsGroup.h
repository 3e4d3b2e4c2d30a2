#pragma once

#include "SettingsStore.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The values one room keeps in the settings store, each declared once by its
// owner: its name, how it reaches its control and how it is written from
// it. Whoever reads or writes the whole store decides the order across
// rooms.
class SettingsGroup {
public:
    // Leaves the control as it is when the value is absent.
    using Reader = std::function<void(SettingsStore::Key& key, const QString& name)>;
    using Writer = std::function<void(SettingsStore::Key& key, const QString& name)>;

    void declare(const QString& name, Reader read, Writer write);

    bool owns(const QString& name) const { return entries_.contains(name); }
    QStringList names() const { return entries_.keys(); }
    void read(SettingsStore::Key& key, const QString& name) const;
    void write(SettingsStore::Key& key, const QString& name) const;

private:
    struct Entry {
        Reader read;
        Writer write;
    };
    QHash<QString, Entry> entries_;
};

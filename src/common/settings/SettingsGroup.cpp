#include "SettingsGroup.h"

void SettingsGroup::declare(const QString& name, Reader read, Writer write) {
    entries_.insert(name, {std::move(read), std::move(write)});
}

void SettingsGroup::read(SettingsStore::Key& key, const QString& name) const {
    entries_.value(name).read(key, name);
}

void SettingsGroup::write(SettingsStore::Key& key, const QString& name) const {
    entries_.value(name).write(key, name);
}

/*
 * Pairs each declared value with its reader and writer, kept in a hash for lookup and in a list
 * for declaration order.
 */
#include "SettingsGroup.h"

void SettingsGroup::declare(const StoredValue& value, Reader read, Writer write) {
    entries_.insert(value, {std::move(read), std::move(write)});
    values_.push_back(value);
}

void SettingsGroup::read(SettingsStore::Key& key, const StoredValue& value) const {
    // The value must have been declared: an unknown one yields an empty function, and calling that
    // throws std::bad_function_call.
    entries_.value(value).read(key, value);
}

void SettingsGroup::write(SettingsStore::Key& key, const StoredValue& value) const {
    entries_.value(value).write(key, value);
}

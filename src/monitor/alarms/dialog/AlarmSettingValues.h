#pragma once

#include "common/settings/SettingsStore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// How the alarm dialog's fields keep their values in the alarm group. A read
// changes a field only when the stored value differs, so that only a real
// change runs the field's change action.

void WriteMemo(SettingsStore::Key& key, const QString& name, const QPlainTextEdit* memo);
// A password is kept, protected, only while its "Salva Password" box is
// checked; otherwise a stored one is removed.
void WritePassword(SettingsStore::Key& key, const QString& name, const QLineEdit* edit,
                   const QCheckBox* keep);

void ReadText(SettingsStore::Key& key, const QString& name, QLineEdit* edit);
void ReadPassword(SettingsStore::Key& key, const QString& name, QLineEdit* edit);
void ReadMemo(SettingsStore::Key& key, const QString& name, QPlainTextEdit* memo);
void ReadBool(SettingsStore::Key& key, const QString& name, QCheckBox* box);
// An item number the list does not have selects none.
void ReadItem(SettingsStore::Key& key, const QString& name, QComboBox* list);

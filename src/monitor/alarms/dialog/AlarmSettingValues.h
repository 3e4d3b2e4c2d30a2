#pragma once

#include "common/settings/SettingsGroup.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// How the alarm dialog's fields keep their values in the alarm group. A read
// changes a field only when the stored value differs, so that only a real
// change runs the field's change action; check boxes are declared as the
// other rooms' switches are.

void DeclareField(SettingsGroup& group, const StoredValue& value, QLineEdit* edit);
// A memo keeps its lines ended by CR LF in the store.
void DeclareMemo(SettingsGroup& group, const StoredValue& value, QPlainTextEdit* memo);
// A password is read whatever `keep` says, but kept, protected, only while
// `keep` is checked; otherwise a stored one is removed.
void DeclarePassword(SettingsGroup& group, const StoredValue& value, QLineEdit* edit,
                     const QCheckBox* keep);

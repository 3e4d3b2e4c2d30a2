#pragma once

#include "common/settings/SettingsGroup.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QSlider;

// How the usual controls keep their value in a settings group: a switch as a
// boolean, an edit as text, a slider's position (kept within its range) and
// a list's item as numbers.
void DeclarePressed(SettingsGroup& group, const StoredValue& value, QAbstractButton* button);
void DeclareText(SettingsGroup& group, const StoredValue& value, QLineEdit* edit);
void DeclarePosition(SettingsGroup& group, const StoredValue& value, QSlider* slider);
// What a stored item number the list does not have does.
enum class ItemOutOfRange { Ignored, SelectsNone };
void DeclareItem(SettingsGroup& group, const StoredValue& value, QComboBox* combo,
                 ItemOutOfRange outOfRange = ItemOutOfRange::Ignored);

// The switch stores its state whenever the user clicks it, except while the
// whole store is being read or written.
void StoreOnClick(QAbstractButton* button, const SettingsStore& store, const StoredValue& value);

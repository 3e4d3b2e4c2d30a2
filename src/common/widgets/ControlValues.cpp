/*
 * Ties widgets to stored values by declaring a reader and a writer for each in a SettingsGroup.
 * The functions run later, when the group is read or written. A reader changes its widget only
 * when the store yields a value, so an absent or mistyped one leaves the widget as it is.
 * StoreOnClick() goes past the group and writes directly to the store.
 */
#include "ControlValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

using Key = SettingsStore::Key;

void DeclarePressed(SettingsGroup& group, const StoredValue& stored, QAbstractButton* button) {
    // The functions hold the bare pointer, so the group must not be read or written once the
    // button is gone. The same holds for the other controls below.
    group.declare(
        stored,
        [button](Key& key, const QString& value) {
            if (auto pressed = key.readBool(value))
                button->setChecked(*pressed);
        },
        [button](Key& key, const QString& value) { key.writeBool(value, button->isChecked()); });
}

void DeclareText(SettingsGroup& group, const StoredValue& stored, QLineEdit* edit) {
    group.declare(
        stored,
        [edit](Key& key, const QString& value) {
            if (auto text = key.readText(value))
                edit->setText(*text);
        },
        [edit](Key& key, const QString& value) { key.writeText(value, edit->text()); });
}

void DeclarePosition(SettingsGroup& group, const StoredValue& stored, QSlider* slider) {
    group.declare(
        stored,
        [slider](Key& key, const QString& value) {
            // With a range of 0 to 100, a stored 250 becomes 100 and a stored -5 becomes 0.
            if (auto position = key.readInt(value))
                slider->setValue(std::clamp(*position, slider->minimum(), slider->maximum()));
        },
        [slider](Key& key, const QString& value) { key.writeInt(value, slider->value()); });
}

void DeclareItem(SettingsGroup& group, const StoredValue& stored, QComboBox* combo,
                 ItemOutOfRange outOfRange) {
    group.declare(
        stored,
        [combo, outOfRange](Key& key, const QString& value) {
            const auto index = key.readInt(value);
            if (!index)
                return;
            // A list of three items takes 0 to 2. A stored -1, written when nothing was selected,
            // counts as out of range too and clears the selection only with SelectsNone.
            if (*index >= 0 && *index < combo->count())
                combo->setCurrentIndex(*index);
            else if (outOfRange == ItemOutOfRange::SelectsNone)
                combo->setCurrentIndex(-1);
        },
        [combo](Key& key, const QString& value) { key.writeInt(value, combo->currentIndex()); });
}

void StoreOnClick(QAbstractButton* button, const SettingsStore& store, const StoredValue& value) {
    // clicked is not sent by setChecked(), so a reader setting the button does not trigger a
    // write. The store is held by reference and must outlive the button; the name is copied.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, &store, name = QString(value)] {
                         if (!store.LetturaImpostazioni())
                             store.ScriviBool(name, button->isChecked());
                     });
}

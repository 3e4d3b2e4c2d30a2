/*
 * Turns a text control into a pair of actions, one reading and one writing its stored value, and
 * declares them to a settings group. The actions hold bare pointers, so the controls must still
 * exist whenever the group runs one. A value missing from the store leaves its control at the text
 * it has.
 */
#include "AlarmSettingValues.h"

#include "AlarmTextRules.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using Key = SettingsStore::Key;

namespace {

void Apply(QLineEdit* edit, const std::optional<QString>& value) {
    if (value && edit->text() != *value)
        edit->setText(*value);
}

} // namespace

void DeclareField(SettingsGroup& group, const StoredValue& value, QLineEdit* edit) {
    group.declare(
        value, [edit](Key& key, const QString& name) { Apply(edit, key.readText(name)); },
        [edit](Key& key, const QString& name) { key.writeText(name, edit->text()); });
}

void DeclareMemo(SettingsGroup& group, const StoredValue& value, QPlainTextEdit* memo) {
    group.declare(
        value,
        [memo](Key& key, const QString& name) {
            const auto stored = key.readText(name);
            if (!stored)
                return;
            const QString lines = MemoTextFromStore(*stored);
            // Compared after the conversion, because toPlainText separates lines with "\n"; the
            // raw stored text would differ for every memo of several lines.
            if (memo->toPlainText() != lines)
                memo->setPlainText(lines);
        },
        [memo](Key& key, const QString& name) {
            key.writeText(name, MemoTextForStore(memo->toPlainText()));
        });
}

void DeclarePassword(SettingsGroup& group, const StoredValue& value, QLineEdit* edit,
                     const QCheckBox* keep) {
    group.declare(
        value, [edit](Key& key, const QString& name) { Apply(edit, key.readProtected(name)); },
        [edit, keep](Key& key, const QString& name) {
            // The box is asked at each write, not when the value is declared, so its latest state
            // decides.
            if (keep->isChecked())
                key.writeProtected(name, edit->text());
            else if (key.contains(name))
                key.remove(name);
        });
}

#include "AlarmSettingValues.h"

#include "AlarmTextRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void WriteMemo(SettingsStore::Key& key, const QString& name, const QPlainTextEdit* memo) {
    key.writeText(name, MemoTextForStore(memo->toPlainText()));
}

void WritePassword(SettingsStore::Key& key, const QString& name, const QLineEdit* edit,
                   const QCheckBox* keep) {
    if (keep->isChecked())
        key.writeProtected(name, edit->text());
    else if (key.contains(name))
        key.remove(name);
}

namespace {

void Apply(QLineEdit* edit, const std::optional<QString>& value) {
    if (value && edit->text() != *value)
        edit->setText(*value);
}

} // namespace

void ReadText(SettingsStore::Key& key, const QString& name, QLineEdit* edit) {
    Apply(edit, key.readText(name));
}

void ReadPassword(SettingsStore::Key& key, const QString& name, QLineEdit* edit) {
    Apply(edit, key.readProtected(name));
}

void ReadMemo(SettingsStore::Key& key, const QString& name, QPlainTextEdit* memo) {
    const auto value = key.readText(name);
    if (!value)
        return;
    const QString lines = MemoTextFromStore(*value);
    if (memo->toPlainText() != lines)
        memo->setPlainText(lines);
}

void ReadBool(SettingsStore::Key& key, const QString& name, QCheckBox* box) {
    if (const auto value = key.readBool(name))
        box->setChecked(*value);
}

void ReadItem(SettingsStore::Key& key, const QString& name, QComboBox* list) {
    if (const auto value = key.readInt(name))
        list->setCurrentIndex(*value >= 0 && *value < list->count() ? *value : -1);
}

#include "SettingsCopy.h"

#include "common/settings/SettingsStore.h"

#include <QFileInfo>
#include <QSettings>

namespace {

SettingsCopyResult NothingCopied(const QString& reason) {
    return {false, QStringLiteral("Nothing copied: ") + reason};
}

} // namespace

SettingsCopyResult CopySettingsFile(const QString& from, const QString& to) {
    if (!QFileInfo(from).isFile())
        return NothingCopied(from + QStringLiteral(" does not exist"));
    auto reader = std::make_unique<QSettings>(from, QSettings::IniFormat);
    if (reader->status() != QSettings::NoError)
        return NothingCopied(from + QStringLiteral(" cannot be read"));
    const SettingsStore::Key source(std::move(reader));
    const std::unique_ptr<SettingsStore::Key> target = SettingsStore(to).open();
    if (!target)
        return NothingCopied(to + QStringLiteral(" cannot be opened"));
    const int count = target->copyFrom(source);
    if (!target->sync())
        return NothingCopied(to + QStringLiteral(" cannot be written"));
    return {true, QStringLiteral("Copied %1 values of %2 over %3").arg(count).arg(from, to)};
}

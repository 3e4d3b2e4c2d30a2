#include "SettingsCopy.h"

#include "SettingsAllowList.h"

#include "common/settings/IniEntries.h"
#include "common/settings/SettingsStore.h"

#include <QStringList>

#include <algorithm>

namespace {

// A crafted file may hold thousands of keys: the report names this many and
// counts the rest.
constexpr qsizetype RefusalsNamed = 20;

// The user's file is named by the window, which may send any text.
constexpr qsizetype FromShown = 4096;

// The name as the report shows it: a key of the user's may be of any length
// and hold characters that would garble the box and the log.
QString Shown(const QString& key, qsizetype longest = 64) {
    QString shown = key.size() > longest ? key.first(longest) + QStringLiteral("...") : key;
    for (QChar& c : shown)
        c = c.isPrint() ? c : QChar(u'?');
    return shown;
}

QString CopyReport(const ServiceValues& values, const QString& from, const QString& to) {
    QStringList lines{QStringLiteral("Copied %1 values of %2 over %3")
                          .arg(values.allowed.size())
                          .arg(Shown(from, FromShown), to)};
    const qsizetype named = std::min(RefusalsNamed, qsizetype(values.refused.size()));
    for (qsizetype i = 0; i < named; ++i) {
        const RefusedValue& refused = values.refused[size_t(i)];
        lines << QStringLiteral("Not copied: ") + Shown(refused.key) + u' ' + refused.reason;
    }
    if (qsizetype(values.refused.size()) > named)
        lines << QStringLiteral("Not copied either: %1 more values")
                     .arg(qsizetype(values.refused.size()) - named);
    return lines.join(u'\n');
}

} // namespace

SettingsCopyResult NothingCopied(const QString& reason) {
    return {false, QStringLiteral("Nothing copied: ") + reason};
}

SettingsCopyResult CopySettingsValues(const QByteArray& userFile, const QString& from,
                                      const QString& to) {
    if (userFile.size() > SettingsFileLimit)
        return NothingCopied(Shown(from, FromShown) +
                             QStringLiteral(" is larger than %1 bytes").arg(SettingsFileLimit));
    const ServiceValues values = ValuesForService(ReadIniEntries(userFile));
    const std::unique_ptr<SettingsStore::Key> target = SettingsStore(to).open();
    if (!target)
        return NothingCopied(to + QStringLiteral(" cannot be opened"));
    for (const AllowedValue& value : values.allowed)
        WriteAllowedValue(*target, value);
    if (!target->sync())
        return NothingCopied(to + QStringLiteral(" cannot be written"));
    return {true, CopyReport(values, from, to)};
}

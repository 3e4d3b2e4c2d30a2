#pragma once

#include <QByteArray>
#include <QString>

// Copies the user's settings over the service account's, as far as the
// service may take them (SettingsAllowList.h): each value allowed is written
// over the same value of `to`, values only `to` holds stay, and `to` is
// replaced whole or not at all. The user's file arrives as its bytes, at most
// SettingsFileLimit of them; `from` only names it in the report. The result
// says what was done and each value refused, or why nothing was done, as the
// log and the window show it.
inline constexpr qint64 SettingsFileLimit = 256 * 1024;

struct SettingsCopyResult {
    bool copied = false;
    QString report;
};

SettingsCopyResult CopySettingsValues(const QByteArray& userFile, const QString& from,
                                      const QString& to);

// Why nothing was copied, as the report says it.
SettingsCopyResult NothingCopied(const QString& reason);

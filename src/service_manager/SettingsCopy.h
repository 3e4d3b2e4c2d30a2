#pragma once

#include "platform/DataFolders.h"

#include <QString>

#include <optional>

// Copies the user's settings over the service account's, as far as the
// service may take them (SettingsAllowList.h): each value allowed is written
// over the same value of `to`, values only `to` holds stay, and `to` is
// replaced whole or not at all. The user's file is read as `user` and only
// when it is a file of at most SettingsFileLimit bytes. The result says what
// was done and each value refused, or why nothing was done, as the log and
// the window show it.
inline constexpr qint64 SettingsFileLimit = 256 * 1024;

struct SettingsCopyResult {
    bool copied = false;
    QString report;
};

SettingsCopyResult
CopySettingsFile(const QString& from, const QString& to,
                 const std::optional<Account>& user = DataFolders::invokingAccount());

#pragma once

#include <QString>

// Copies the user's settings over the service account's: every value of
// `from` is written over the same value of `to`, values only `to` holds stay,
// and `to` is replaced whole or not at all. The result says what was done,
// or why nothing was, as the log and the window show it.
struct SettingsCopyResult {
    bool copied = false;
    QString report;
};

SettingsCopyResult CopySettingsFile(const QString& from, const QString& to);

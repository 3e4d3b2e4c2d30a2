#pragma once

#include <QDateTime>
#include <QString>

// The texts the alarm messages are made of: placeholders, the SMS's plain
// letters and length, and memo texts as stored.

// The date and time an alarm message carries: "dd/MM/yy HH:mm:ss", never
// following the locale.
QString AlarmDateText(const QDateTime& when);

// Every "$temp$", "$RH$" and "$data$", whatever their letter case, becomes the
// temperature and the humidity in their shortest decimal form and the date.
QString WithPlaceholders(const QString& text, double temperature, double humidity,
                         const QDateTime& when);

// Accented lower-case vowels become the vowel and an apostrophe ("à" -> "a'"),
// which every phone shows.
QString WithoutAccents(const QString& text);

// The length of a message as the gateway counts it: a line break is sent as
// CR LF and counts two.
qsizetype SmsLength(const QString& message);

// Memos hold their lines separated by "\n"; the store keeps CR LF between
// them.
QString MemoTextForStore(const QString& memo);
QString MemoTextFromStore(const QString& stored);

#pragma once

#include <QChar>
#include <QStringView>

#include <optional>

// A sensor code of the cloud account: 5 symbols out of the digits 2 to 9 and
// the capital letters without I and O, which cannot be mistaken for others.

constexpr int SensorCodeLength = 5;

bool IsSensorCodeSymbol(QChar c);
// Whether `code` is a whole sensor code: its length, each of its symbols.
bool IsSensorCode(QStringView code);

// What a key typed into the code box enters, given how many characters the
// box holds: the symbol (a to z upper-cased), or nothing.
std::optional<QChar> SensorCodeKey(QChar typed, int length);

#pragma once

#include <QChar>
#include <QString>

// What may be typed into the number edits of the windows.

// Digits, and one decimal point per edit. `current` is the edit's text
// before the key.
bool ControlloKeyPressDecimale(QChar typed, const QString& current);
// Digits only.
bool ControlloKeyPress(QChar typed);

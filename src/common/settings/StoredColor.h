#pragma once

#include <QColor>

// Colours are stored as 0x00BBGGRR numbers: red in the low byte.
inline QColor ColorFromNumber(int number) {
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

inline int NumberFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

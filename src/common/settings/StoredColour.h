#pragma once

#include <QColor>

// Colours are stored as 0x00BBGGRR numbers: red in the low byte.
inline QColor ColourFromNumber(int number) {
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

inline int NumberFromColour(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

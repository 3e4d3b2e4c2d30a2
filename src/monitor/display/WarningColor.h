#pragma once

#include <QColor>

// What shows a value beyond its alarm limit: a deep red that reads well on
// the window's light background and on both icons' pale squares.
inline QColor WarningColor() {
    return QColor(176, 0, 0);
}

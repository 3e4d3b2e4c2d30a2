/*
 * Moves a window relative to the main window, measuring both with their frames.
 */
#include "MainWindowPlacement.h"

#include <QWidget>

void placeOverMainWindow(QWidget& window, const QWidget* mainWindow, OverMainWindow where) {
    if (!mainWindow)
        return;
    const QRect main = mainWindow->frameGeometry();
    const QRect own = window.frameGeometry();
    // With the main window's middle line at 400 and a window 200 high, Centred puts its top at 300
    // and AboveMiddle at 200.
    const int below = where == OverMainWindow::Centred ? own.height() / 2 : own.height();
    window.move(main.left() + main.width() / 2 - own.width() / 2,
                main.top() + main.height() / 2 - below);
}

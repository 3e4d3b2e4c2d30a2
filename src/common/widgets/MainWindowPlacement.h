#pragma once

class QWidget;

// Where a window of the program opens over the main window: centred on it,
// or centred across it with its lower edge on the main window's horizontal
// middle line. Left where it is without a main window.
enum class OverMainWindow { Centred, AboveMiddle };

void placeOverMainWindow(QWidget& window, const QWidget* mainWindow, OverMainWindow where);

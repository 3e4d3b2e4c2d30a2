#pragma once

#include "MainWidgets.h"

class Clock;
class QMainWindow;

// Makes every element of the main window as a child of `form` (the ribbon,
// the chart, the gauges, the side bar, the value panel, the status bar, the
// notification-area icons and the timers) in its designed state, with its
// Italian texts. Nothing is connected: the elements' behaviour belongs to
// the classes the window hands them to. The status bar's clock reads `clock`,
// which must outlive the window.
MainWidgets BuildMainWindow(QMainWindow* form, const Clock& clock);

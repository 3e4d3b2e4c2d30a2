#pragma once

// The main window's controls as the program builds them, with no room behind
// them: a test of one room takes that room's struct and makes the room's
// objects itself, without starting the application. For tests that link the
// windows.

#include "monitor/shell/mainwindow/MainWindowBuilder.h"
#include "platform/Clock.h"

#include <QMainWindow>

class BuiltWindow {
public:
    explicit BuiltWindow(const Clock& clock)
        : widgets_(BuildMainWindow(&form, clock)) {}

    SensorWidgets& sensor() { return widgets_; }
    DisplayWidgets& display() { return widgets_; }
    AlarmToggles& alarms() { return widgets_; }

    QMainWindow form;

private:
    MainWidgets widgets_;
};

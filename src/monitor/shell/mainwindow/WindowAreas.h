#pragma once

class QMainWindow;
class QObject;
class QWidget;
struct MainWidgets;

// The areas of the main window below the ribbon, each made as a child of
// `parent` and left for the caller to place.
void BuildSideBar(QWidget* parent, MainWidgets& w);
void BuildValuePanel(QWidget* parent, MainWidgets& w);
void BuildChart(QWidget* parent, MainWidgets& w);
void BuildGauges(QWidget* parent, MainWidgets& w);

// The notification-area icons and the menu they share.
void BuildTray(QMainWindow* form, MainWidgets& w);
void BuildTimers(QObject* form, MainWidgets& w);

#pragma once

class QTabWidget;
struct MainWidgets;

// The six pages of the main window's ribbon, each appended to the pager.
void BuildAcquisizionePage(QTabWidget* pager, MainWidgets& w);
void BuildImpostazioniPage(QTabWidget* pager, MainWidgets& w);
void BuildGraficoPage(QTabWidget* pager, MainWidgets& w);
void BuildDispositivoPage(QTabWidget* pager, MainWidgets& w);
void BuildWebPage(QTabWidget* pager, MainWidgets& w);
void BuildHelpPage(QTabWidget* pager, MainWidgets& w);

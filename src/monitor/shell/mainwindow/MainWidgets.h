#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "common/widgets/StatusShape.h"
#include "monitor/alarms/AlarmToggles.h"
#include "monitor/cloud/CloudWidgets.h"
#include "monitor/display/DisplayWidgets.h"
#include "monitor/sensor/SensorWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// Every named element of the main window. Each object's objectName is its
// member's name, which is also its identifier in the translation table. The
// window owns them all; this struct only points at them. Each room's
// controls are that room's struct, handed to it alone; what stays here
// belongs to the window itself.
struct MainWidgets : SensorWidgets, DisplayWidgets, AlarmToggles, CloudWidgets {
    // Ribbon and its pages.
    QTabWidget* AdvToolBarPager1 = nullptr;
    QWidget* AdvPageAcquisizione = nullptr;
    QWidget* AdvPageImpostazioni = nullptr;
    QWidget* AdvPageGrafico = nullptr;
    QWidget* AdvPageDispositivo = nullptr;
    QWidget* AdvPageWeb = nullptr;
    QWidget* AdvPageHelp = nullptr;

    // Page "Acquisizione": printing and export of the chart.
    QGroupBox* AdvToolBarStampa = nullptr;
    // Start and stop of the acquisition.
    QGroupBox* AdvToolBarAcquisizione = nullptr;
    // Measurement log files.
    QGroupBox* AdvToolBarLog = nullptr;
    QLabel* LblOgni = nullptr;
    QLabel* LblMinuti = nullptr;

    // Page "Impostazioni".
    QGroupBox* AdvToolBarPreferenze = nullptr;
    QLabel* LblLingua = nullptr;
    QComboBox* cmdLingua = nullptr;
    QCheckBox* ChkAutoUpdate = nullptr;
    QGroupBox* AdvToolBarAllarmi = nullptr;
    QGroupBox* AdvToolBarNotifica = nullptr;
    QGroupBox* AdvToolBarServizio = nullptr;
    QToolButton* AdvBtnServizio = nullptr;

    // Page "Grafico".
    QGroupBox* AdvToolBarGrafico = nullptr;
    QGroupBox* AdvToolBarAsseV = nullptr;
    QLabel* LblAyMin = nullptr;
    QLabel* LblAyMax = nullptr;
    QGroupBox* AdvToolBarAsseO = nullptr;
    QLabel* LblAxMin = nullptr;
    QLabel* LblAxMinPerc = nullptr;
    QLabel* LblAxMax = nullptr;
    QLabel* LblAxMaxPerc = nullptr;

    // Page "Dispositivo".
    QGroupBox* AdvToolBarSensore = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* AdvToolBarCalibrazione = nullptr;
    QLabel* LblValoreCal = nullptr;
    QLabel* LblBatteria = nullptr;
    QGroupBox* AdvToolBarDispositivo = nullptr;

    // Page "Web & App": the home-automation hub.
    QGroupBox* AdvToolBarDomotica = nullptr;
    QToolButton* AdvBtnDomotica = nullptr;

    // Page "Help".
    QGroupBox* AdvToolBarGuida = nullptr;
    QToolButton* AdvGlowManuale = nullptr;
    QToolButton* AdvBtnGuida = nullptr;
    QGroupBox* AdvToolBarContatti = nullptr;
    QToolButton* AdvBtnWeb = nullptr;
    QToolButton* AdvBtnEmail = nullptr;
    QGroupBox* AdvToolBarProgramma = nullptr;
    QToolButton* AdvBtnInfo = nullptr;
    QToolButton* AdvBtnUpdate = nullptr;

    // Side bar.
    QFrame* PanelLaterale = nullptr;
    QLabel* LblConnesso = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* ExitBtn = nullptr;

    // Value panel.
    QFrame* PanelValori = nullptr;
    QLabel* LblTemps = nullptr;

    // The waiting panel's own parts.
    QProgressBar* ProgressAttesa = nullptr;
    QLabel* LblAttesa = nullptr;

    // Notification area and the menu both icons share.
    QMenu* AdvPopupMenu1 = nullptr;
    QAction* Esci1 = nullptr;

    // Timers.
    QTimer* TimerAutoUpdate = nullptr;
};

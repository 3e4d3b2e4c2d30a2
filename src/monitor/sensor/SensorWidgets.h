#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "common/widgets/OfficeStatusBar.h"
#include "common/widgets/RoundLed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

// The main window's controls of the sensor link: starting and stopping the
// acquisition, the sensor page, the unit selector, the connection lamp and
// the waiting panel. The window owns them; this struct only points at them.
struct SensorWidgets {
    // Start and stop, in the side bar and on the ribbon.
    QPushButton* RDbutton = nullptr;
    QToolButton* Inizia1 = nullptr;
    QToolButton* Termina1 = nullptr;
    QTimer* Timer1 = nullptr;
    QLineEdit* time = nullptr;
    RoundLed* iLedPortOpen = nullptr;
    // The state panel and the progress towards the next report.
    OfficeStatusBar* AdvOfficeStatusBar1 = nullptr;

    // Page "Impostazioni": the display unit and the start with a sensor.
    QComboBox* cmbGradi = nullptr;
    QCheckBox* ChkAutoStartMonitor = nullptr;

    // Page "Dispositivo".
    QSlider* TrackBarRitardo = nullptr;
    QLabel* LblRitardo = nullptr;
    QLabel* Label18 = nullptr;
    QToolButton* BtnSet = nullptr;
    QCheckBox* ChkSelfHeat = nullptr;
    QSlider* TrackBarCalib = nullptr;
    QLabel* LblCal = nullptr;
    QGroupBox* AdvToolBarBluettoth = nullptr;
    QToolButton* CheckBTon = nullptr;
    QToolButton* CheckBTrilevabile = nullptr;
    QToolButton* CheckRicaricaON = nullptr;
    QToolButton* AdvGlowButton2 = nullptr;

    // Shown over the chart while the sensor takes new settings.
    QFrame* PanelAttesa = nullptr;
};

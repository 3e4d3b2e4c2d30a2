#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "common/widgets/ColorSelector.h"
#include "common/widgets/OfficeStatusBar.h"
#include "common/widgets/RoundLed.h"
#include "common/widgets/StatusShape.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"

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
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <qcustomplot.h>

class ChartRedraw;
class LongTimer;

// Every named element of the main window. Each object's objectName is its
// member's name, which is also its identifier in the translation table. The
// window owns them all; this struct only points at them.
struct MainWidgets {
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
    QToolButton* AdvBtnStampa = nullptr;
    QToolButton* AdvBtnEsporta = nullptr;
    // Start and stop of the acquisition.
    QGroupBox* AdvToolBarAcquisizione = nullptr;
    QToolButton* Inizia1 = nullptr;
    QToolButton* Termina1 = nullptr;
    // Measurement log files.
    QGroupBox* AdvToolBarLog = nullptr;
    QToolButton* AdvBtnVisualizzaStampa = nullptr;
    QToolButton* AdvBtnSalva = nullptr;
    QCheckBox* chkAutoSaveLog = nullptr;
    QLabel* LblOgni = nullptr;
    QLineEdit* EditAutoSaveLog = nullptr;
    QLabel* LblMinuti = nullptr;
    QLabel* LblAutoSaveTime = nullptr;
    QToolButton* AdvGlowButton1 = nullptr;

    // Page "Impostazioni".
    QGroupBox* AdvToolBarPreferenze = nullptr;
    QLabel* LblLingua = nullptr;
    QComboBox* cmdLingua = nullptr;
    QCheckBox* ChkAvviaRidotto = nullptr;
    QComboBox* cmbGradi = nullptr;
    QCheckBox* ChkAutoStartMonitor = nullptr;
    QCheckBox* ChkAutoUpdate = nullptr;
    QGroupBox* AdvToolBarAllarmi = nullptr;
    QToolButton* AdvBtnImpostazioni = nullptr;
    QToolButton* CheckAllarmeEmail = nullptr;
    QToolButton* MostraPopUp = nullptr;
    QGroupBox* AdvToolBarNotifica = nullptr;
    QToolButton* CheckTempTrayIcon = nullptr;
    QToolButton* CheckRHTrayIcon = nullptr;
    QGroupBox* AdvToolBarServizio = nullptr;
    QToolButton* AdvBtnServizio = nullptr;

    // Page "Grafico".
    QGroupBox* AdvToolBarGrafico = nullptr;
    QToolButton* Abilitato2 = nullptr;
    QToolButton* Svuota1 = nullptr;
    QToolButton* DrawAll = nullptr;
    QToolButton* chkTemp = nullptr;
    QToolButton* chkRH = nullptr;
    ColorSelector* ColorTemp = nullptr;
    ColorSelector* ColorRH = nullptr;
    QGroupBox* AdvToolBarAsseV = nullptr;
    QToolButton* AsseVertAutomatico = nullptr;
    QLabel* LblAyMin = nullptr;
    QLineEdit* AyMin = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* LblAyMax = nullptr;
    QLineEdit* AyMax = nullptr;
    QLabel* Label15 = nullptr;
    QGroupBox* AdvToolBarAsseO = nullptr;
    QToolButton* AsseOrizAutomatico = nullptr;
    QRadioButton* AsseOrizSec = nullptr;
    QLineEdit* AxValore = nullptr;
    QComboBox* AxValoreMisura = nullptr;
    QRadioButton* AsseOrizPerc = nullptr;
    QLabel* LblAxMin = nullptr;
    QLineEdit* AxMin = nullptr;
    QLabel* LblAxMinPerc = nullptr;
    QLabel* LblAxMax = nullptr;
    QLineEdit* AxMax = nullptr;
    QLabel* LblAxMaxPerc = nullptr;

    // Page "Dispositivo".
    QGroupBox* AdvToolBarSensore = nullptr;
    QLabel* Label5 = nullptr;
    QSlider* TrackBarRitardo = nullptr;
    QLabel* LblRitardo = nullptr;
    QLabel* Label18 = nullptr;
    QToolButton* BtnSet = nullptr;
    QCheckBox* ChkSelfHeat = nullptr;
    QGroupBox* AdvToolBarCalibrazione = nullptr;
    QLabel* LblValoreCal = nullptr;
    QSlider* TrackBarCalib = nullptr;
    QLabel* LblCal = nullptr;
    QGroupBox* AdvToolBarBluettoth = nullptr;
    QToolButton* CheckBTon = nullptr;
    QToolButton* CheckBTrilevabile = nullptr;
    QToolButton* CheckRicaricaON = nullptr;
    QLabel* LblBatteria = nullptr;
    QGroupBox* AdvToolBarDispositivo = nullptr;
    QToolButton* AdvGlowButton2 = nullptr;

    // Page "Web && App".
    QGroupBox* AdvToolBar11 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* WebUsername = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* WebPassword = nullptr;
    StatusShape* shStatoLogin = nullptr;
    QPushButton* btnLogin = nullptr;
    QProgressBar* ProgressBarLogin = nullptr;
    QGroupBox* AdvToolBar18 = nullptr;
    QCheckBox* chkSendWeb = nullptr;
    QCheckBox* chkAbilitaPush = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CodiceSens = nullptr;
    StatusShape* shStatoSens = nullptr;
    QPushButton* btnVerifica = nullptr;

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
    RoundLed* iLedPortOpen = nullptr;
    QLabel* LblConnesso = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* time = nullptr;
    QPushButton* RDbutton = nullptr;
    QPushButton* ExitBtn = nullptr;

    // Value panel.
    QFrame* PanelValori = nullptr;
    QLabel* LblTemps = nullptr;
    QLabel* LblTemp = nullptr;
    QLabel* LblRHs = nullptr;
    QLabel* LblRH = nullptr;
    QLabel* LblDPs = nullptr;
    QLabel* LblDP = nullptr;
    QLabel* LbLTPs = nullptr;
    QLabel* LbLTP = nullptr;
    MeasurementMemo* LogMemo = nullptr;
    QToolButton* BtnVisualizzaLog = nullptr;
    QToolButton* BtnClearLog = nullptr;

    // Chart.
    QCustomPlot* Grafico = nullptr;
    QCPTextElement* TitoloGrafico = nullptr;
    QCPGraph* Series1 = nullptr;
    QCPGraph* Series2 = nullptr;
    // Redraws that follow readings and the clock go through here.
    ChartRedraw* GraficoRedraw = nullptr;
    QFrame* PanelAttesa = nullptr;
    QProgressBar* ProgressAttesa = nullptr;
    QLabel* LblAttesa = nullptr;
    QPushButton* btnFullScreen = nullptr;

    // Gauges.
    ThermometerGauge* vrThermoMeterTemp = nullptr;
    ThermometerGauge* vrThermoMeterRH = nullptr;

    OfficeStatusBar* AdvOfficeStatusBar1 = nullptr;

    // Notification area and the menu both icons share.
    TextTrayIcon* TextTrayTemp = nullptr;
    TextTrayIcon* TextTrayRH = nullptr;
    QMenu* AdvPopupMenu1 = nullptr;
    QAction* MostraFinestra1 = nullptr;
    QAction* NascondiFinestra1 = nullptr;
    QAction* Esci1 = nullptr;

    // Timers.
    QTimer* Timer1 = nullptr;
    // The alarm timers' periods may exceed what a QTimer holds.
    LongTimer* TimerAttesaAllarme = nullptr;
    QTimer* TimerAutoSave = nullptr;
    QTimer* TimerAutoUpdate = nullptr;
    LongTimer* TimerEmailFunzionamRegolare = nullptr;
    QTimer* TimerProgressBarLogin = nullptr;
};

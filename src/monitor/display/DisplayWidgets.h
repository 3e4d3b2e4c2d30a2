#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "ChartRedraw.h"
#include "MeasurementMemo.h"
#include "ReadingGraph.h"
#include "ReadingHistory.h"
#include "TextTrayIcon.h"
#include "ThermometerGauge.h"
#include "common/widgets/ColorSelector.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <qcustomplot.h>

// The main window's controls that show readings: the measurement memo and
// its files, the history chart and its page, the gauges, the value labels
// and the notification-area icons. The window owns them; this struct only
// points at them.
struct DisplayWidgets {
    // Measurement memo and its files.
    MeasurementMemo* LogMemo = nullptr;
    QToolButton* BtnVisualizzaLog = nullptr;
    QToolButton* BtnClearLog = nullptr;
    QToolButton* AdvBtnVisualizzaStampa = nullptr;
    QToolButton* AdvBtnSalva = nullptr;
    QCheckBox* chkAutoSaveLog = nullptr;
    QLineEdit* EditAutoSaveLog = nullptr;
    QLabel* LblAutoSaveTime = nullptr;
    QToolButton* AdvGlowButton1 = nullptr;
    QTimer* TimerAutoSave = nullptr;

    // Every reading the memo and the chart show.
    ReadingHistory* History = nullptr;

    // Chart, its printing and export.
    QCustomPlot* Grafico = nullptr;
    QCPTextElement* TitoloGrafico = nullptr;
    ReadingGraph* Series1 = nullptr;
    ReadingGraph* Series2 = nullptr;
    // Redraws that follow readings and the clock go through here.
    ChartRedraw* GraficoRedraw = nullptr;
    QPushButton* btnFullScreen = nullptr;
    QToolButton* AdvBtnStampa = nullptr;
    QToolButton* AdvBtnEsporta = nullptr;

    // Page "Grafico".
    QToolButton* Abilitato2 = nullptr;
    QToolButton* Svuota1 = nullptr;
    QToolButton* DrawAll = nullptr;
    QToolButton* chkTemp = nullptr;
    QToolButton* chkRH = nullptr;
    ColorSelector* ColorTemp = nullptr;
    ColorSelector* ColorRH = nullptr;
    QToolButton* AsseVertAutomatico = nullptr;
    QLineEdit* AyMin = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* AyMax = nullptr;
    QLabel* Label15 = nullptr;
    QToolButton* AsseOrizAutomatico = nullptr;
    QRadioButton* AsseOrizSec = nullptr;
    QLineEdit* AxValore = nullptr;
    QComboBox* AxValoreMisura = nullptr;
    QRadioButton* AsseOrizPerc = nullptr;
    QLineEdit* AxMin = nullptr;
    QLineEdit* AxMax = nullptr;

    // Gauges and value labels.
    ThermometerGauge* vrThermoMeterTemp = nullptr;
    ThermometerGauge* vrThermoMeterRH = nullptr;
    QLabel* LblTemp = nullptr;
    QLabel* LblRHs = nullptr;
    QLabel* LblRH = nullptr;
    QLabel* LblDPs = nullptr;
    QLabel* LblDP = nullptr;
    QLabel* LbLTPs = nullptr;
    QLabel* LbLTP = nullptr;

    // Notification area: the icons, their switches and the menu's entries
    // for the window.
    TextTrayIcon* TextTrayTemp = nullptr;
    TextTrayIcon* TextTrayRH = nullptr;
    QToolButton* CheckTempTrayIcon = nullptr;
    QToolButton* CheckRHTrayIcon = nullptr;
    QCheckBox* ChkAvviaRidotto = nullptr;
    QAction* MostraFinestra1 = nullptr;
    QAction* NascondiFinestra1 = nullptr;
};

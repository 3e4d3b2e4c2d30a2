/*
 * Fills the ribbon page for the sensor's own settings: reading interval, self heating, temperature
 * correction, Bluetooth and device information. Each builder makes one group on the page and
 * leaves its widgets in MainWidgets. The labels beside the sliders get fixed texts that match the
 * sliders' starting positions; nothing here updates them when a slider moves. The Bluetooth group
 * starts disabled as a whole, while two buttons go through DisableUntilWired.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "RibbonPages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The range is set before the position because a slider clamps its value to the range it has at
// that moment; a position above the default maximum of 99 would otherwise be cut. The one step
// value serves both the page step and the tick spacing, while the arrow keys keep Qt's single step
// of 1.
QSlider* newSlider(QWidget* parent, const char* name, int minimum, int maximum, int position,
                   int step) {
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    slider->setPageStep(step);
    slider->setTickInterval(step);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(150);
    return slider;
}

// The chained assignment stores the group in w and keeps a short local name for it, which is then
// the parent of the widgets below.
void buildSensorGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarSensore =
        AddRibbonGroup(page, "AdvToolBarSensore", QStringLiteral("Impostazioni del sensore"));
    QVBoxLayout* column = AddRibbonColumn(group);

    auto* interval = new QHBoxLayout;
    w.Label5 = NewLabel(group, "Label5", QStringLiteral("Intervallo di acquisizione:"));
    // This "2" has to agree with the starting position passed to TrackBarRitardo, and with the two
    // tooltips below.
    w.LblRitardo = NewLabel(group, "LblRitardo", QStringLiteral("2"));
    w.Label18 = NewLabel(group, "Label18", QStringLiteral("secondi"));
    // The labels explain the slider's position in minutes and seconds.
    w.LblRitardo->setToolTip(QStringLiteral("[ 2 secondi ]"));
    w.Label18->setToolTip(QStringLiteral("[ 2 secondi ]"));
    AddWidgets(interval, {w.Label5, w.LblRitardo, w.Label18});
    interval->addStretch(1);
    column->addLayout(interval);

    // One unit is one second, from 1 to 250, so the interval can't be set to zero. The slider
    // starts at 2, and a page step or tick is 25 seconds.
    w.TrackBarRitardo = newSlider(group, "TrackBarRitardo", 1, 250, 2, 25);
    w.TrackBarRitardo->setToolTip(
        QStringLiteral("Intervallo tra due letture, in secondi: intervalli molto brevi possono far "
                       "riscaldare il sensore"));
    column->addWidget(w.TrackBarRitardo);

    w.ChkSelfHeat = Named(new QCheckBox(QStringLiteral("Self Heating"), group), "ChkSelfHeat");
    w.ChkSelfHeat->setToolTip(
        QStringLiteral("Abilita una modalità TEST che aumenta di circa 10°C la temperatura"));
    column->addWidget(w.ChkSelfHeat);

    w.BtnSet =
        AddRibbonButton(group, "BtnSet", QStringLiteral("Invia al sensore"), QStyle::SP_ArrowRight);
    w.BtnSet->setToolTip(QStringLiteral("Invia le preferenze al microcontrollore"));
}

void buildCalibrationGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarCalibrazione =
        AddRibbonGroup(page, "AdvToolBarCalibrazione", QStringLiteral("Calibrazione"));
    QVBoxLayout* column = AddRibbonColumn(group);

    auto* value = new QHBoxLayout;
    w.LblValoreCal = NewLabel(group, "LblValoreCal", QStringLiteral("Valore:"));
    w.LblCal = NewLabel(group, "LblCal", QStringLiteral("0°C"));
    AddWidgets(value, {w.LblValoreCal, w.LblCal});
    value->addStretch(1);
    column->addLayout(value);

    // One unit is a tenth of a degree, so -30 to 30 means a correction from -3.0 to +3.0 °C and a
    // page step of 10 is one degree. The start at 0 matches the "0°C" in LblCal.
    w.TrackBarCalib = newSlider(group, "TrackBarCalib", -30, 30, 0, 10);
    w.TrackBarCalib->setToolTip(
        QStringLiteral("Correzione della temperatura letta, in decimi di grado Celsius"));
    column->addWidget(w.TrackBarCalib);
    // The stretch takes the height left over, which keeps the value and its slider together at the
    // top.
    column->addStretch(1);
}

// Disabling the group box at the end also disables its children, so the toggles need no call of
// their own. Enabling one toggle alone has no visible effect while the group is still disabled;
// the group itself must be enabled.
void buildBluetoothGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarBluettoth =
        AddRibbonGroup(page, "AdvToolBarBluettoth", QStringLiteral("Bluetooth"));
    w.CheckBTon = AddRibbonToggle(group, "CheckBTon", QStringLiteral("Abilita"),
                                  QStyle::SP_DriveNetIcon, false);
    w.CheckBTon->setToolTip(QStringLiteral("Abilita il Bluetooth del sensore"));
    w.CheckBTrilevabile = AddRibbonToggle(group, "CheckBTrilevabile", QStringLiteral("Rilevab."),
                                          QStyle::SP_FileDialogInfoView, false);
    w.CheckBTrilevabile->setToolTip(
        QStringLiteral("Rende il sensore rilevabile dagli altri dispositivi Bluetooth"));
    w.LblBatteria = NewLabel(group, "LblBatteria", QStringLiteral("Batteria"));
    AddRibbonColumn(group)->addWidget(w.LblBatteria);
    w.CheckRicaricaON = AddRibbonToggle(group, "CheckRicaricaON", QStringLiteral("Carica"),
                                        QStyle::SP_DriveHDIcon, false);
    w.CheckRicaricaON->setToolTip(QStringLiteral("Abilita la ricarica della batteria del sensore"));
    // Only a Bluetooth sensor has these settings.
    group->setEnabled(false);
}

void buildDeviceGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarDispositivo =
        AddRibbonGroup(page, "AdvToolBarDispositivo", QStringLiteral("Dispositivo"));
    w.AdvGlowButton2 =
        AddRibbonButton(w.AdvToolBarDispositivo, "AdvGlowButton2", QStringLiteral("Informazioni"),
                        QStyle::SP_MessageBoxInformation);
    w.AdvGlowButton2->setToolTip(
        QStringLiteral("Informazioni sui dispositivi collegati e scelta del sensore"));
}

} // namespace

// The page is stored before the builders use it as parent. Only BtnSet and AdvGlowButton2 are
// passed to DisableUntilWired; the sliders and the self heating box are not part of that call.
void BuildDispositivoPage(QTabWidget* pager, MainWidgets& w) {
    w.AdvPageDispositivo =
        AddRibbonPage(pager, "AdvPageDispositivo", QStringLiteral("Dispositivo"));
    buildSensorGroup(w.AdvPageDispositivo, w);
    buildCalibrationGroup(w.AdvPageDispositivo, w);
    buildBluetoothGroup(w.AdvPageDispositivo, w);
    buildDeviceGroup(w.AdvPageDispositivo, w);
    DisableUntilWired({w.BtnSet, w.AdvGlowButton2});
}

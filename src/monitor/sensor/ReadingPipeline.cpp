#include "ReadingPipeline.h"

#include "common/log/DiagnosticLog.h"
#include "common/widgets/OfficeStatusBar.h"
#include "monitor/display/ChartRedraw.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"
#include "monitor/shell/MainStrings.h"
#include "monitor/shell/mainwindow/MainWidgets.h"
#include "platform/Clock.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <qcustomplot.h>

namespace {
constexpr double GaugeMargin = 5;
}

ReadingPipeline::ReadingPipeline(const MainWidgets& widgets, SensorLinkState& state,
                                 const MainStrings& strings, const Clock& clock, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , state_(state)
    , strings_(strings)
    , clock_(clock) {}

void ReadingPipeline::HidCtlDeviceData(HidDevice*, quint8, const quint8* data, quint16 size) {
    const auto report = DecodeReport(data, size, state_.VersioneDispositivo);
    if (!report)
        return;
    if (state_.LettureDaIgnorare > 0) {
        state_.LettureDaIgnorare = 0;
        return;
    }
    w_.PanelAttesa->hide();
    const bool fahrenheit = isFahrenheit();
    const auto reading =
        MakeReading(*report, w_.TrackBarCalib->value(), fahrenheit, state_.lettura.UnitaTemp);
    if (!reading)
        return;
    state_.lettura = *reading;

    appendMemoLine();
    addChartPoints();
    showOnGauges();
    showOnTrayIcons();
    showOnLabels();
    restartProgress(report->interval);
    if (state_.PrimoDato)
        handleFirstReport(*report);
    uploadReading();
    if (consumers_.ControllaAllarmi)
        consumers_.ControllaAllarmi();
}

bool ReadingPipeline::isFahrenheit() const {
    return w_.cmbGradi->currentIndex() == 1;
}

void ReadingPipeline::appendMemoLine() {
    const Lettura& r = state_.lettura;
    QString line = clock_.now().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) +
                   QStringLiteral("; ") + ShortestDecimal(r.Temperatura);
    if (state_.ModelloRH)
        line += QStringLiteral("; ") + ShortestDecimal(r.Umidita);
    w_.LogMemo->appendLine(line);
}

void ReadingPipeline::addChartPoints() {
    if (!w_.Abilitato2->isChecked())
        return;
    const double key = QCPAxisTickerDateTime::dateTimeToKey(clock_.now());
    w_.Series1->addData(key, state_.lettura.Temperatura);
    w_.Series2->addData(key, state_.lettura.Umidita);
    w_.GraficoRedraw->request();
}

void ReadingPipeline::showOnGauges() {
    ThermometerGauge* temp = w_.vrThermoMeterTemp;
    temp->setValue(state_.lettura.Temperatura);
    // The scale only grows here: a stray reading must stay visible.
    const double low = std::min(temp->minimum(), temp->value() - GaugeMargin);
    const double high = std::max(temp->maximum(), temp->value() + GaugeMargin);
    temp->setScale(low, high);
    w_.vrThermoMeterRH->setValue(state_.lettura.Umidita);
}

void ReadingPipeline::showOnTrayIcons() {
    const Lettura& r = state_.lettura;
    const QString detected = QStringLiteral(" ") + strings_.strsRilevata + QStringLiteral(": ");
    w_.TextTrayTemp->setHint(strings_.strsTemp + detected + r.TemperaturaTesto +
                             QStringLiteral(" ") + r.UnitaTemp);
    w_.TextTrayTemp->setText(QString::number(RoundHalfEven(r.Temperatura)));
    w_.TextTrayRH->setHint(strings_.strsUmi + detected + r.UmiditaTesto + QStringLiteral("%"));
    w_.TextTrayRH->setText(QString::number(RoundHalfEven(r.Umidita)));
}

void ReadingPipeline::showOnLabels() {
    const Lettura& r = state_.lettura;
    const QString unit = QStringLiteral(" ") + r.UnitaTemp;
    w_.LblTemp->setText(r.TemperaturaTesto + unit);
    w_.LblRH->setText(r.UmiditaTesto + QStringLiteral(" %"));
    w_.LblDP->setText(r.PuntoRugiadaTesto + unit);
    w_.LbLTP->setText(r.TempPercepitaTesto + unit);
}

void ReadingPipeline::restartProgress(quint8 interval) {
    w_.AdvOfficeStatusBar1->setProgressMaximum(interval);
    w_.AdvOfficeStatusBar1->setProgressPosition(0);
}

void ReadingPipeline::handleFirstReport(const SensorReport& report) {
    WriteLog(QStringLiteral("primodatoricevuto"));
    // The program's interval wins over the one the sensor reports.
    const int wanted = w_.TrackBarRitardo->value();
    if (report.interval != wanted && consumers_.InviaAlSensore)
        consumers_.InviaAlSensore(quint8(wanted), w_.ChkSelfHeat->isChecked());
    w_.ChkSelfHeat->setChecked(report.selfHeating);
    if (state_.VersioneDispositivo == BluetoothModelVersion) {
        w_.CheckBTon->setChecked(report.bluetoothOn);
        w_.CheckBTrilevabile->setChecked(report.bluetoothDiscoverable);
        w_.CheckRicaricaON->setChecked(report.charging);
    }
    const Lettura& r = state_.lettura;
    w_.vrThermoMeterTemp->setPeaks(r.Temperatura, r.Temperatura);
    w_.vrThermoMeterRH->setPeaks(r.Umidita, r.Umidita);
    state_.PrimoDato = false;
}

void ReadingPipeline::uploadReading() {
    if (!w_.chkSendWeb->isChecked() || !consumers_.SensoreAssociato || !consumers_.InviaDatiWeb)
        return;
    if (consumers_.SensoreAssociato())
        consumers_.InviaDatiWeb();
}

/*
 * Takes a raw report through decoding, calibration and unit conversion, then stores the reading on
 * the link and announces it. finishReading() is the second half, run once the reading has been
 * shown.
 */
#include "ReadingPipeline.h"

#include "SensorLink.h"
#include "SensorWidgets.h"
#include "common/log/DiagnosticLog.h"
#include "platform/Clock.h"

ReadingPipeline::ReadingPipeline(const SensorWidgets& widgets, SensorLink& link, const Clock& clock,
                                 QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , link_(link)
    , clock_(clock) {}

void ReadingPipeline::HidCtlDeviceData(HidDevice*, quint8, const quint8* data, quint16 size) {
    const SensorLinkState& state = link_.state();
    const auto report = DecodeReport(data, size, state.VersioneDispositivo);
    if (!report) {
        Q_EMIT reportDropped();
        return;
    }
    // Asked only after decoding, so a report that is too short does not use up the request to
    // ignore one. PanelAttesa stays visible until a later report gets past this point.
    if (link_.takeIgnoredReport())
        return;
    w_.PanelAttesa->hide();
    const auto reading =
        MakeReading(*report, w_.TrackBarCalib->value(), isFahrenheit(), state.lettura.UnitaTemp);
    if (!reading) {
        Q_EMIT reportDropped();
        return;
    }
    link_.setReading(*reading);
    link_.announce(
        SensorReading{clock_.now(), *reading, *report, state.PrimoDato, state.ModelloRH});
}

void ReadingPipeline::finishReading(const SensorReading& reading) {
    restartProgress(reading.report.interval);
    if (link_.state().PrimoDato)
        handleFirstReport(reading.report);
}

bool ReadingPipeline::isFahrenheit() const {
    return w_.cmbGradi->currentIndex() == 1;
}

void ReadingPipeline::restartProgress(quint8 interval) {
    w_.AdvOfficeStatusBar1->setProgressMaximum(interval);
    w_.AdvOfficeStatusBar1->setProgressPosition(0);
}

void ReadingPipeline::handleFirstReport(const SensorReport& report) {
    WriteLog(QStringLiteral("primodatoricevuto"));
    const int wanted = w_.TrackBarRitardo->value();
    // Sent before the self-heating box is overwritten below, because the signal carries the
    // window's choice. With 30 in the window and 10 in the report, 30 is sent.
    if (report.interval != wanted)
        Q_EMIT intervalCorrection(quint8(wanted), w_.ChkSelfHeat->isChecked());
    w_.ChkSelfHeat->setChecked(report.selfHeating);
    if (link_.state().VersioneDispositivo == BluetoothModelVersion) {
        // setChecked() does not emit clicked(), so updating these buttons sends no command back to
        // the sensor.
        w_.CheckBTon->setChecked(report.bluetoothOn);
        w_.CheckBTrilevabile->setChecked(report.bluetoothDiscoverable);
        w_.CheckRicaricaON->setChecked(report.charging);
    }
    link_.firstReportHandled();
}

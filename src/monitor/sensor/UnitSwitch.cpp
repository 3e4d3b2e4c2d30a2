#include "UnitSwitch.h"

#include "Reading.h"
#include "SensorLinkState.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"
#include "monitor/shell/mainwindow/MainWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

struct GaugeScale {
    double minimum, maximum, smallStep, step, intermediate;
};

constexpr GaugeScale CelsiusScale{0, 60, 2.5, 10, 0};
constexpr GaugeScale FahrenheitScale{30, 140, 5, 20, 30};

} // namespace

UnitSwitch::UnitSwitch(const MainWidgets& widgets, SensorLinkState& state, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , state_(state) {
    connect(w_.cmbGradi, &QComboBox::currentIndexChanged, this, &UnitSwitch::cmbGradiChange);
}

double UnitSwitch::convert(double value) const {
    return toFahrenheit_ ? ToFahrenheit(value) : (value - 32) * 5 / 9;
}

void UnitSwitch::cmbGradiChange(int index) {
    toFahrenheit_ = index == 1;
    state_.lettura.UnitaTemp = toFahrenheit_ ? QStringLiteral("°F") : QStringLiteral("°C");
    showTemperatureLabels();
    showOnGauge();
    showOnIcon();
    if (hooks_.convertAxisLimits)
        hooks_.convertAxisLimits(toFahrenheit_);
    if (hooks_.alarmUnitChange)
        hooks_.alarmUnitChange(toFahrenheit_);
    if (hooks_.convertChartPoints)
        hooks_.convertChartPoints(toFahrenheit_);
    convertReading();
}

// The perceived temperature keeps its text until the next reading.
void UnitSwitch::showTemperatureLabels() {
    const Lettura& r = state_.lettura;
    const QString unit = QStringLiteral(" ") + r.UnitaTemp;
    if (w_.RDbutton->text() != QStringLiteral("Start")) {
        w_.LblTemp->setText(OneDecimal(convert(r.Temperatura)) + unit);
        w_.LblDP->setText(OneDecimal(convert(r.PuntoRugiada)) + unit);
    } else {
        w_.LblTemp->setText(QStringLiteral("-") + unit);
        w_.LblDP->setText(QStringLiteral("-") + unit);
    }
}

void UnitSwitch::showOnGauge() {
    const GaugeScale& scale = toFahrenheit_ ? FahrenheitScale : CelsiusScale;
    ThermometerGauge* gauge = w_.vrThermoMeterTemp;
    gauge->setScale(scale.minimum, scale.maximum);
    gauge->setSteps(scale.smallStep, scale.step);
    gauge->setValue(scale.intermediate);
    const double value = convert(state_.lettura.Temperatura);
    gauge->setValue(value);
    gauge->setPeaks(value, value);
}

void UnitSwitch::showOnIcon() {
    w_.TextTrayTemp->setHint(QStringLiteral("Temperatura Rilevata: ") + w_.LblTemp->text());
    w_.TextTrayTemp->setText(QString::number(RoundHalfEven(convert(state_.lettura.Temperatura))));
}

void UnitSwitch::convertReading() {
    Lettura& r = state_.lettura;
    r.Temperatura = convert(r.Temperatura);
    r.PuntoRugiada = convert(r.PuntoRugiada);
    r.TempPercepita = convert(r.TempPercepita);
    r.TemperaturaTesto = OneDecimal(r.Temperatura);
    r.PuntoRugiadaTesto = OneDecimal(r.PuntoRugiada);
    r.TempPercepitaTesto = OneDecimal(r.TempPercepita);
}

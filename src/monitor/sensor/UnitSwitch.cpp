/*
 * Converts the current reading when the unit selector changes. The new unit mark is stored first,
 * then the switch is announced with the values still unconverted, and the converted values are
 * stored last.
 */
#include "UnitSwitch.h"

#include "Reading.h"
#include "SensorLink.h"
#include "SensorWidgets.h"

namespace {

// Works on its own copy and rebuilds the texts from the converted numbers, so both stay in step.
Lettura converted(Lettura r, bool toFahrenheit) {
    r.Temperatura = ConvertTemperature(r.Temperatura, toFahrenheit);
    r.PuntoRugiada = ConvertTemperature(r.PuntoRugiada, toFahrenheit);
    r.TempPercepita = ConvertTemperature(r.TempPercepita, toFahrenheit);
    r.TemperaturaTesto = OneDecimal(r.Temperatura);
    r.PuntoRugiadaTesto = OneDecimal(r.PuntoRugiada);
    r.TempPercepitaTesto = OneDecimal(r.TempPercepita);
    return r;
}

} // namespace

UnitSwitch::UnitSwitch(const SensorWidgets& widgets, SensorLink& link, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , link_(link) {
    connect(w_.cmbGradi, &QComboBox::currentIndexChanged, this, &UnitSwitch::cmbGradiChange);
}

void UnitSwitch::cmbGradiChange(int index) {
    // Every index but 1 counts as Celsius, including -1 for no selection.
    const bool toFahrenheit = index == 1;
    Lettura reading = link_.state().lettura;
    reading.UnitaTemp = toFahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    link_.setReading(reading);
    Q_EMIT link_.unitChanged(UnitChange{toFahrenheit, link_.state().acquiring, reading});
    link_.setReading(converted(reading, toFahrenheit));
}

#include "UnitSwitch.h"

#include "Reading.h"
#include "SensorLink.h"
#include "SensorWidgets.h"

UnitSwitch::UnitSwitch(const SensorWidgets& widgets, SensorLink& link, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , link_(link) {
    connect(w_.cmbGradi, &QComboBox::currentIndexChanged, this, &UnitSwitch::cmbGradiChange);
}

void UnitSwitch::cmbGradiChange(int index) {
    const bool toFahrenheit = index == 1;
    Lettura& reading = link_.state().lettura;
    reading.UnitaTemp = toFahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    const bool acquiring = w_.RDbutton->text() != QStringLiteral("Start");
    Q_EMIT link_.unitChanged(UnitChange{toFahrenheit, acquiring, reading});
    convertReading(toFahrenheit);
}

void UnitSwitch::convertReading(bool toFahrenheit) {
    Lettura& r = link_.state().lettura;
    r.Temperatura = ConvertTemperature(r.Temperatura, toFahrenheit);
    r.PuntoRugiada = ConvertTemperature(r.PuntoRugiada, toFahrenheit);
    r.TempPercepita = ConvertTemperature(r.TempPercepita, toFahrenheit);
    r.TemperaturaTesto = OneDecimal(r.Temperatura);
    r.PuntoRugiadaTesto = OneDecimal(r.PuntoRugiada);
    r.TempPercepitaTesto = OneDecimal(r.TempPercepita);
}

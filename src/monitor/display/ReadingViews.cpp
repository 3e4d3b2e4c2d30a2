/*
 * Turns readings and link events into widget updates. show() passes one reading through the
 * history, gauges, tray icons and labels in turn, while the link's signals drive the start, tick,
 * idle and unit-switch handlers. Some of what is on screen doubles as state: the temperature
 * label's text is read back to build the icon's hint, so it has to be current before
 * showHintsAgain() or showOnIcon() runs. The humidity icon's checkbox likewise decides whether
 * that icon is wanted.
 */
#include "ReadingViews.h"

#include "DisplayStrings.h"
#include "DisplayWidgets.h"
#include "HistoryChart.h"
#include "TrayPresence.h"
#include "WarningColor.h"
#include "monitor/sensor/SensorLink.h"

namespace {

// Room kept between the needle and either end of the scale, in whichever unit is shown.
constexpr double GaugeMargin = 5;

struct GaugeScale {
    double minimum, maximum, smallStep, step, intermediate;
};

// In both scales the intermediate value equals the minimum; showOnGauge() sets it just before the
// real value.
constexpr GaugeScale CelsiusScale{0, 60, 2.5, 10, 0};
constexpr GaugeScale FahrenheitScale{30, 140, 5, 20, 30};

// The label's text in the warning colour, or as its parent's.
void ShowWarning(QLabel* label, bool warning) {
    // Starting from the parent's palette rather than the label's own is what clears an earlier
    // warning: with no warning, the label simply gets the parent's colours back.
    QPalette palette = label->parentWidget()->palette();
    if (warning)
        palette.setColor(QPalette::WindowText, WarningColor());
    label->setPalette(palette);
}

} // namespace

ReadingViews::ReadingViews(const DisplayWidgets& widgets, const DisplayStrings& strings,
                           const SensorLink& link, HistoryChart& chart, TrayPresence& tray,
                           QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , strings_(strings)
    , link_(link)
    , chart_(chart)
    , tray_(tray) {
    // The widgets, strings, link, chart and tray are held by reference, so they must outlive this
    // object. Strings changed in place are picked up by the next call that builds a text.
    connect(&link, &SensorLink::acquisitionStarted, this, &ReadingViews::acquisitionStarted);
    connect(&link, &SensorLink::acquisitionTick, this, &ReadingViews::acquisitionTick);
    connect(&link, &SensorLink::acquisitionIdle, this, &ReadingViews::acquisitionIdle);
    connect(&link, &SensorLink::unitChanged, this, &ReadingViews::unitChanged);
}

void ReadingViews::show(const SensorReading& reading) {
    keep(reading);
    showOnGauges(reading);
    showOnTrayIcons(reading);
    showOnLabels(reading);
}

// The memo shows every reading; the chart those taken while it is on.
void ReadingViews::keep(const SensorReading& reading) {
    // The switch is read once, so the mark stored with the reading and the redraw request agree. A
    // reading taken while it is off is still appended, but unmarked, and turning the chart on
    // later does not bring it in.
    const bool onChart = w_.Abilitato2->isChecked();
    w_.History->append(reading, onChart);
    if (onChart)
        w_.GraficoRedraw->request();
}

void ReadingViews::showOnGauges(const SensorReading& reading) {
    const Lettura& r = reading.values;
    ThermometerGauge* temp = w_.vrThermoMeterTemp;
    temp->setValue(r.Temperatura);
    // The scale only grows here: a stray reading must stay visible.
    const double low = std::min(temp->minimum(), temp->value() - GaugeMargin);
    // With a scale of 0 to 60, a reading of 63 gives a high of max(60, 68) = 68 and a low of
    // min(0, 58) = 0. The next reading starts from 0 to 68, and the widening lasts until
    // showOnGauge() sets a standard scale again.
    const double high = std::max(temp->maximum(), temp->value() + GaugeMargin);
    temp->setScale(low, high);
    w_.vrThermoMeterRH->setValue(r.Umidita);
    // An acquisition's peaks start from its first reading.
    if (reading.first) {
        temp->setPeaks(r.Temperatura, r.Temperatura);
        w_.vrThermoMeterRH->setPeaks(r.Umidita, r.Umidita);
    }
}

void ReadingViews::showOnTrayIcons(const SensorReading& reading) {
    const Lettura& r = reading.values;
    const QString detected = detectedText();
    w_.TextTrayTemp->setHint(strings_.strsTemp + detected + r.TemperaturaTesto +
                             QStringLiteral(" ") + r.UnitaTemp);
    w_.TextTrayTemp->setText(QString::number(RoundHalfEven(r.Temperatura)));
    w_.TextTrayRH->setHint(strings_.strsUmi + detected + r.UmiditaTesto + QStringLiteral("%"));
    w_.TextTrayRH->setText(QString::number(RoundHalfEven(r.Umidita)));
    // Kept apart from the label, which puts a space before the percent sign and goes back to zero
    // when idle; showHintsAgain() needs the bare text.
    lastHumidityText_ = r.UmiditaTesto;
}

// " Rilevata: " in the active language.
QString ReadingViews::detectedText() const {
    return QStringLiteral(" ") + strings_.strsRilevata + QStringLiteral(": ");
}

// The temperature label holds the last reading in the unit chosen since.
void ReadingViews::showHintsAgain() {
    const QString detected = detectedText();
    w_.TextTrayTemp->setHint(strings_.strsTemp + detected + w_.LblTemp->text());
    w_.TextTrayRH->setHint(strings_.strsUmi + detected + lastHumidityText_ + QStringLiteral("%"));
}

void ReadingViews::showOnLabels(const SensorReading& reading) {
    const Lettura& r = reading.values;
    const QString unit = QStringLiteral(" ") + r.UnitaTemp;
    w_.LblTemp->setText(r.TemperaturaTesto + unit);
    w_.LblRH->setText(r.UmiditaTesto + QStringLiteral(" %"));
    w_.LblDP->setText(r.PuntoRugiadaTesto + unit);
    w_.LbLTP->setText(r.TempPercepitaTesto + unit);
}

void ReadingViews::showAlarmState(bool temperature, bool humidity) {
    ShowWarning(w_.LblTemp, temperature);
    ShowWarning(w_.LblRH, humidity);
    w_.TextTrayTemp->setWarning(temperature);
    w_.TextTrayRH->setWarning(humidity);
}

// The chart's title follows its series toggles, whatever the model.
void ReadingViews::showModel(ShownModel model) {
    // Any other model leaves the widgets as they are and only has the title refreshed.
    if (model == ShownModel::Humidity)
        showHumidityModel();
    else if (model == ShownModel::Temperature)
        showTemperatureModel();
    chart_.AggiornaTitoloGrafico();
}

void ReadingViews::showHumidityModel() {
    w_.chkRH->setChecked(true);
    w_.chkRH->setEnabled(true);
    w_.CheckRHTrayIcon->setEnabled(true);
    // The box is ticked before it is tested below, so a wanted icon appears in this same call.
    // When the icon is not wanted, the box keeps the state it had.
    if (tray_.IconaRHVoluta())
        w_.CheckRHTrayIcon->setChecked(true);
    showHumidityElements(true);
    if (w_.CheckRHTrayIcon->isChecked())
        w_.TextTrayRH->setWanted(true);
}

// The humidity icon goes at once, whatever the other icon's switch.
void ReadingViews::showTemperatureModel() {
    w_.chkRH->setChecked(false);
    w_.chkRH->setEnabled(false);
    // Unticking matters as well as disabling: acquisitionTick() copies this box into the icon's
    // wanted state, so a box left ticked would bring the icon back at the next tick.
    w_.CheckRHTrayIcon->setChecked(false);
    w_.CheckRHTrayIcon->setEnabled(false);
    w_.TextTrayRH->setWanted(false);
    showHumidityElements(false);
}

// Without the humidity elements the measurement memo takes their room.
void ReadingViews::showHumidityElements(bool shown) {
    w_.Series2->setVisible(shown);
    // Changing a series' visibility does not repaint the plot by itself. The queued replot waits
    // for the event loop, so several requests in a row cost one drawing.
    w_.Grafico->replot(QCustomPlot::rpQueuedReplot);
    w_.vrThermoMeterRH->setVisible(shown);
    for (QWidget* label : {w_.LblRHs, w_.LblRH, w_.LblDPs, w_.LblDP, w_.LbLTPs, w_.LbLTP})
        label->setVisible(shown);
}

void ReadingViews::acquisitionStarted(bool humidityModel) {
    w_.LogMemo->clear();
    if (humidityModel) {
        if (w_.CheckRHTrayIcon->isChecked())
            w_.TextTrayRH->setWanted(true);
        w_.CheckRHTrayIcon->setEnabled(true);
    } else {
        w_.CheckRHTrayIcon->setEnabled(false);
    }
}

// A fixed time window of the chart moves on with the clock.
void ReadingViews::acquisitionTick() {
    // Repeated at every tick, so a change of the box reaches the icon by the next tick at the
    // latest.
    w_.TextTrayRH->setWanted(w_.CheckRHTrayIcon->isChecked());
    if (!w_.AsseOrizAutomatico->isChecked())
        chart_.followClock();
}

void ReadingViews::acquisitionIdle(const QString& noAcquisition) {
    tray_.showIdle(noAcquisition);
    // The unit comes from the link's present state, not from a reading. Since the label is
    // overwritten, hints rebuilt while idle show this zero temperature.
    const QString zero = QStringLiteral("0 ") + link_.state().lettura.UnitaTemp;
    w_.LblTemp->setText(zero);
    w_.LblDP->setText(zero);
    w_.LbLTP->setText(zero);
    w_.LblRH->setText(QStringLiteral("0 %"));
}

// The labels must come first, because showOnIcon() copies the temperature label's new text into
// the hint.
void ReadingViews::unitChanged(const UnitChange& change) {
    showTemperatureLabels(change);
    showOnGauge(change);
    showOnIcon(change);
    chart_.convertAxisLimits(change.toFahrenheit);
    chart_.convertTemperatures(change.toFahrenheit);
}

// The perceived temperature keeps its text until the next reading.
void ReadingViews::showTemperatureLabels(const UnitChange& change) {
    const Lettura& r = change.before;
    const QString unit = QStringLiteral(" ") + r.UnitaTemp;
    // The new texts are made from the numbers of the reading before the switch, not by rewriting
    // the old text. With no acquisition running there is nothing to convert and a dash stands in,
    // which the icon's hint then repeats.
    if (change.acquiring) {
        w_.LblTemp->setText(OneDecimal(ConvertTemperature(r.Temperatura, change.toFahrenheit)) +
                            unit);
        w_.LblDP->setText(OneDecimal(ConvertTemperature(r.PuntoRugiada, change.toFahrenheit)) +
                          unit);
    } else {
        w_.LblTemp->setText(QStringLiteral("-") + unit);
        w_.LblDP->setText(QStringLiteral("-") + unit);
    }
}

void ReadingViews::showOnGauge(const UnitChange& change) {
    const GaugeScale& scale = change.toFahrenheit ? FahrenheitScale : CelsiusScale;
    ThermometerGauge* gauge = w_.vrThermoMeterTemp;
    // Setting the standard scale drops any widening done by showOnGauges(): to Fahrenheit it
    // becomes 30 to 140, with steps of 5 and 20.
    gauge->setScale(scale.minimum, scale.maximum);
    gauge->setSteps(scale.smallStep, scale.step);
    gauge->setValue(scale.intermediate);
    const double value = ConvertTemperature(change.before.Temperatura, change.toFahrenheit);
    gauge->setValue(value);
    // Peaks reached in the old unit are not converted; both restart from the present value.
    gauge->setPeaks(value, value);
}

void ReadingViews::showOnIcon(const UnitChange& change) {
    w_.TextTrayTemp->setHint(QStringLiteral("Temperatura Rilevata: ") + w_.LblTemp->text());
    w_.TextTrayTemp->setText(QString::number(
        RoundHalfEven(ConvertTemperature(change.before.Temperatura, change.toFahrenheit))));
}

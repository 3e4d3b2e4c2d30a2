/*
 * Creates the thermometer and the hygrometer from one helper, which takes the differing texts and
 * scale as arguments and gives both gauges the same width and starting value.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "WindowAreas.h"
#include "monitor/display/ThermometerGauge.h"

namespace {

// The members are filled by position in BuildGauges: {0, 60, 2.5, 10} is a scale from 0 to 60 with
// four small steps to each step of 10.
struct GaugeScale {
    double minimum;
    double maximum;
    double smallStep;
    double step;
};

ThermometerGauge* newGauge(QWidget* parent, const char* name, const QString& caption,
                           const QString& hint, GaugeScale scale) {
    auto* gauge = Named(new ThermometerGauge(parent), name);
    gauge->setCaption(caption);
    gauge->setToolTip(hint);
    gauge->setScale(scale.minimum, scale.maximum);
    gauge->setSteps(scale.smallStep, scale.step);
    // The peaks start at the two ends of the scale, 0 and 60 for the thermometer.
    gauge->setPeaks(scale.minimum, scale.maximum);
    gauge->setValue(0);
    gauge->setMinimumWidth(90);
    return gauge;
}

} // namespace

void BuildGauges(QWidget* parent, MainWidgets& w) {
    w.vrThermoMeterTemp = newGauge(parent, "vrThermoMeterTemp", QStringLiteral("Temperatura"),
                                   QStringLiteral("Termometro"), {0, 60, 2.5, 10});
    w.vrThermoMeterRH = newGauge(parent, "vrThermoMeterRH", QStringLiteral("Umidità"),
                                 QStringLiteral("Igrometro"), {0, 100, 5, 20});
    // The empty part of the tube stays light: a dark one would read as full.
    w.vrThermoMeterRH->setColumnColor(Qt::blue);
}

#pragma once

#include <QObject>

class HistoryChart;
class SensorLink;
class TrayPresence;
struct DisplayStrings;
struct DisplayWidgets;
struct SensorReading;
struct UnitChange;
enum class ShownModel;

// What the window shows of the sensor link: each reading in the memo, the
// chart, the gauges, the notification-area icons and the value labels; the
// humidity elements of the model picked; the idle values between
// acquisitions; and everything already on screen after a unit switch.
class ReadingViews : public QObject {
    Q_OBJECT

public:
    // Follows the acquisition and the unit switch on the link by itself;
    // readings and models come through the calls below.
    ReadingViews(const DisplayWidgets& widgets, const DisplayStrings& strings,
                 const SensorLink& link, HistoryChart& chart, TrayPresence& tray,
                 QObject* parent = nullptr);

    // In this order: memo and chart, gauges, icons, labels.
    void show(const SensorReading& reading);
    void showModel(ShownModel model);
    // The value labels and icons of a quantity beyond its alarm limit show
    // it in the warning colour, until it is back.
    void showAlarmState(bool temperature, bool humidity);
    // The icons' hints of the last reading shown, in the active language.
    void showHintsAgain();

private:
    void keep(const SensorReading& reading);
    void showOnGauges(const SensorReading& reading);
    void showOnTrayIcons(const SensorReading& reading);
    QString detectedText() const;
    void showOnLabels(const SensorReading& reading);
    void showHumidityModel();
    void showTemperatureModel();
    void showHumidityElements(bool shown);
    void acquisitionStarted(bool humidityModel);
    void acquisitionTick();
    void acquisitionIdle(const QString& noAcquisition);
    void unitChanged(const UnitChange& change);
    void showTemperatureLabels(const UnitChange& change);
    void showOnGauge(const UnitChange& change);
    void showOnIcon(const UnitChange& change);

    const DisplayWidgets& w_;
    const DisplayStrings& strings_;
    const SensorLink& link_;
    HistoryChart& chart_;
    TrayPresence& tray_;
    QString lastHumidityText_;
};

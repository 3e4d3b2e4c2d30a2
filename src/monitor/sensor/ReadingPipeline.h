#pragma once

#include "Reading.h"
#include "SensorLinkState.h"

#include <QObject>

#include <functional>

class Clock;
class HidDevice;
struct MainStrings;
struct MainWidgets;

// Turns every input report of the selected sensor into the current reading
// and hands it on, in a fixed order, to the window's displays and consumers.
class ReadingPipeline : public QObject {
    Q_OBJECT

public:
    // Consumers owned by other rooms; each is called in its place only when
    // set.
    struct Consumers {
        std::function<void(quint8 interval, bool selfHeating)> InviaAlSensore;
        std::function<bool()> SensoreAssociato;
        std::function<void()> InviaDatiWeb;
        std::function<void()> ControllaAllarmi;
    };

    ReadingPipeline(const MainWidgets& widgets, SensorLinkState& state, const MainStrings& strings,
                    const Clock& clock, QObject* parent = nullptr);

    Consumers& consumers() { return consumers_; }

    void HidCtlDeviceData(HidDevice* device, quint8 reportId, const quint8* data, quint16 size);

private:
    bool isFahrenheit() const;
    void appendMemoLine();
    void addChartPoints();
    void showOnGauges();
    void showOnTrayIcons();
    void showOnLabels();
    void restartProgress(quint8 interval);
    void handleFirstReport(const SensorReport& report);
    void uploadReading();

    const MainWidgets& w_;
    SensorLinkState& state_;
    const MainStrings& strings_;
    const Clock& clock_;
    Consumers consumers_;
};

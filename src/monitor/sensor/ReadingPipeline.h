#pragma once

#include "SensorReading.h"

#include <QObject>

class Clock;
class HidDevice;
class SensorLink;
struct SensorWidgets;

// Turns every input report of the selected sensor into the current reading
// and announces it on the link. Once the displays have shown it, the
// sensor's own steps follow: the progress starts again, and the first report
// of an acquisition brings the sensor page up to date.
class ReadingPipeline : public QObject {
    Q_OBJECT

public:
    ReadingPipeline(const SensorWidgets& widgets, SensorLink& link, const Clock& clock,
                    QObject* parent = nullptr);

    void HidCtlDeviceData(HidDevice* device, quint8 reportId, const quint8* data, quint16 size);
    void finishReading(const SensorReading& reading);

Q_SIGNALS:
    // The sensor reports another interval than the window's, which wins.
    void intervalCorrection(quint8 interval, bool selfHeating);
    // A report too short for the sensor, or whose temperature is out of range.
    void reportDropped();

private:
    bool isFahrenheit() const;
    void restartProgress(quint8 interval);
    void handleFirstReport(const SensorReport& report);

    const SensorWidgets& w_;
    SensorLink& link_;
    const Clock& clock_;
};

#pragma once

#include "SensorLinkState.h"
#include "SensorReading.h"

#include <QObject>

// The sensor link's shared state and the news of it: each accepted reading,
// the model of the device entry picked, the acquisition starting, ticking
// and stopping, and the unit switch. The sensor room changes the state and
// announces; the rooms that show or judge readings listen.
class SensorLink : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    SensorLinkState& state() { return state_; }
    const SensorLinkState& state() const { return state_; }

    void announce(const SensorReading& reading) { Q_EMIT readingArrived(reading); }

Q_SIGNALS:
    void readingArrived(const SensorReading& reading);
    void modelShown(ShownModel model);
    // A humidity sensor's acquisition started.
    void acquisitionStarted(bool humidityModel);
    // Once a second while an acquisition runs.
    void acquisitionTick();
    // No acquisition runs any more; `noAcquisition` is the hint to show.
    void acquisitionIdle(const QString& noAcquisition);
    void unitChanged(const UnitChange& change);

private:
    SensorLinkState state_;
};

#pragma once

#include "SensorLinkState.h"
#include "SensorReading.h"

#include <QObject>

// The sensor link's state and the news of it: each accepted reading, the
// model of the device entry picked, the acquisition starting, ticking and
// stopping, and the unit switch. The sensor room's classes change the state
// through the link and announce; the rooms that show or judge readings hold
// the link as const: they read the state and listen.
class SensorLink : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const SensorLinkState& state() const { return state_; }

    void selectDevice(HidDevice* device) { state_.DispositivoCorrente = device; }
    void setModel(bool humidity) { state_.ModelloRH = humidity; }
    void setDeviceVersion(quint16 version) { state_.VersioneDispositivo = version; }
    void setReading(const Lettura& reading) { state_.lettura = reading; }
    // The next report is the first of an acquisition started at `start`.
    void beginAcquisition(const QDateTime& start);
    void endAcquisition() { state_.acquiring = false; }
    void firstReportHandled() { state_.PrimoDato = false; }
    // The report after a settings write still carries the old settings.
    void ignoreNextReport() { state_.LettureDaIgnorare = 1; }
    // Whether this report is one to ignore; it is ignored once.
    bool takeIgnoredReport();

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
    // After the idle state: the acquisition ended without the user, its
    // sensor gone or no longer readable, and nothing started again.
    void acquisitionLost();
    void unitChanged(const UnitChange& change);

private:
    SensorLinkState state_;
};

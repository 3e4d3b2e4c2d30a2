#pragma once

#include "MetricsSnapshot.h"

#include <QObject>

class MetricsServer;
class ReadingPipeline;
class SensorLink;
struct SensorReading;

// The monitor's state as a metrics scraper sees it: follows the sensor link
// by itself and is told the rest (alarm limits, sends) by whoever wires the
// rooms. Serves it over HTTP once started with an address to listen on.
class MonitorMetrics : public QObject {
    Q_OBJECT

public:
    MonitorMetrics(const SensorLink& link, ReadingPipeline& pipeline, QObject* parent = nullptr);

    // The settings value: where to listen, empty for nowhere.
    QString listen() const { return listen_; }
    void setListen(const QString& listen) { listen_ = listen; }
    // Listens where the value says; a wrong value or an address that cannot
    // be listened on is logged, and the monitor goes on without it.
    void start();
    // The port listened on; 0 when off.
    quint16 port() const;

    const MetricsSnapshot& snapshot() const { return snapshot_; }

    void setAlarms(bool temperatureHigh, bool temperatureLow, bool humidityHigh, bool humidityLow);
    void emailEnded(bool sent);
    void smsEnded(bool sent);
    void pushEnded(bool sent);
    void setWaiting(MetricsSnapshot::Delivery kind, bool waiting);
    void retryMade(MetricsSnapshot::Delivery kind);

private:
    void readingArrived(const SensorReading& reading);

    const SensorLink& link_;
    QString listen_;
    MetricsSnapshot snapshot_;
    MetricsServer* server_ = nullptr;
};

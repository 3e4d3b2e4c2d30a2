#pragma once

#include "MqttClient.h"
#include "MqttPayloads.h"
#include "MqttSettings.h"
#include "MqttTopics.h"

#include <QObject>
#include <QTimer>

#include <optional>

class SensorLink;
struct SensorReading;

// The monitor on an MQTT broker: availability, each reading as a state
// message and Home Assistant's discovery configs. Follows the sensor link by
// itself and is told the alarm states by whoever wires the rooms. Everything
// it does on the UI thread only queues work for libmosquitto's thread, so a
// slow or absent broker never holds up a reading.
class MqttLink : public QObject {
    Q_OBJECT

public:
    // The status light: off, on its way (connecting or waiting to retry),
    // connected, or failing for a reason the user must fix (the broker
    // refused the login, TLS failed).
    enum class Light { Off, Waiting, Connected, Failed };
    Q_ENUM(Light)

    explicit MqttLink(const SensorLink& link, QObject* parent = nullptr);
    // Leaves the broker as stop() does.
    ~MqttLink() override;

    const MqttSettings& settings() const { return settings_; }
    // Takes effect at the next start().
    void setSettings(const MqttSettings& settings) { settings_ = settings; }
    void setKeepAliveSeconds(int seconds) { keepAliveSeconds_ = seconds; }

    // With the link enabled, connects as soon as a sensor is known, and
    // keeps reconnecting, a second after the first failure, doubling up to a
    // minute. Started again, it connects anew with the settings in force.
    void start();
    // Says "offline" when connected, then disconnects.
    void stop();

    Light light() const { return light_; }
    QString statusText() const { return statusText_; }
    // The names in use once a sensor is known.
    const MqttNames& names() const { return names_; }

public Q_SLOTS:
    void setAlarms(bool temperatureHigh, bool temperatureLow, bool humidityHigh, bool humidityLow);

Q_SIGNALS:
    void statusChanged(MqttLink::Light light, const QString& text);

private:
    void readingArrived(const SensorReading& reading);
    std::optional<MqttDevice> currentDevice(bool humidity) const;
    void follow(const MqttDevice& device);
    void connectToBroker();
    void connected();
    void ended(MqttClient::Failure failure, const QString& reason);
    void messageArrived(const QString& topic, const QByteArray& payload);
    void publishDiscovery();
    void publishState();
    void leave();
    void setStatus(Light light, const QString& text);
    QString brokerName() const;

    const SensorLink& link_;
    MqttSettings settings_;
    int keepAliveSeconds_ = 30;
    bool started_ = false;
    MqttClient client_;
    QTimer retryTimer_;
    int failures_ = 0;
    bool everConnected_ = false;
    // The sensor the connection speaks for.
    std::optional<MqttDevice> device_;
    MqttNames names_;
    MqttAlarms alarms_;
    std::optional<MqttState> lastState_;
    bool statePending_ = false;
    Light light_ = Light::Off;
    QString statusText_;
};

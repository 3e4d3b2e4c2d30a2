#pragma once

#include "MqttTopics.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct SensorReading;

// The alarm states the evaluation last reported.
struct MqttAlarms {
    bool temperatureHigh = false;
    bool temperatureLow = false;
    bool humidityHigh = false;
    bool humidityLow = false;
};

// One reading as it is published: always in degrees Celsius, the humidity
// and what derives from it only from a sensor that measures it.
struct MqttState {
    QDateTime at;
    double temperature = 0;
    std::optional<double> humidity;
    std::optional<double> dewPoint;
    std::optional<double> apparentTemperature;
    MqttAlarms alarms;
};

// The reading in Celsius, whatever unit the display shows it in.
MqttState StateOf(const SensorReading& reading, const MqttAlarms& alarms);

// The state message: one JSON object, its time ISO 8601 with the UTC offset.
QByteArray StatePayload(const MqttState& state);

struct MqttMessage {
    QString topic;
    QByteArray payload;
    bool retained = false;
};

// Home Assistant's discovery configs, one retained message per entity. A
// sensor without humidity gets empty payloads on the humidity entities'
// topics, which removes what an earlier sensor left there.
std::vector<MqttMessage> DiscoveryMessages(const MqttNames& names, const MqttDevice& device,
                                           const QString& softwareVersion);

#pragma once

#include "MqttSettings.h"

#include <QString>

// The sensor as the MQTT link names it to the broker and to Home Assistant.
struct MqttDevice {
    QString serial;
    QString model;
    QString manufacturer;
    bool humidity = true;

    bool operator==(const MqttDevice&) const = default;
};

// `text` with every character outside [A-Za-z0-9_-] replaced by '_', so it
// can stand in a topic level and in an entity id.
QString TopicSafe(const QString& text);

// What every name takes from the sensor: its serial number, or its model
// when it has none, made topic-safe; "sensor" when it has neither.
QString DeviceNode(const MqttDevice& device);

// Every name the link uses, the settings' empty ones filled from the device.
struct MqttNames {
    QString clientId;
    // The monitor's topics live under it, without a trailing '/'.
    QString base;
    QString discoveryPrefix;
    // Home Assistant's node id for the device.
    QString node;

    QString availabilityTopic() const { return base + QStringLiteral("/status"); }
    QString stateTopic() const { return base + QStringLiteral("/state"); }
    // Where the hub says "online" when it starts.
    QString hubStatusTopic() const { return discoveryPrefix + QStringLiteral("/status"); }
};

MqttNames ResolveNames(const MqttSettings& settings, const MqttDevice& device);

inline constexpr char PayloadOnline[] = "online";
inline constexpr char PayloadOffline[] = "offline";

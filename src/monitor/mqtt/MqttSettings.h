#pragma once

#include <QString>

// What the monitor needs to reach its MQTT broker, as the user set it. Empty
// names are filled from the sensor when the link opens (MqttNames).
struct MqttSettings {
    bool enabled = false;
    QString host;
    int port = 1883;
    // The broker's certificate and host name are then always checked.
    bool tls = false;
    // Empty: the system's certificate authorities.
    QString caFile;
    // Empty: no login.
    QString user;
    QString password;
    QString clientId;
    QString base;
    QString discoveryPrefix = QStringLiteral("homeassistant");

    bool operator==(const MqttSettings&) const = default;
};

#pragma once

#include <QString>

#include <array>
#include <optional>

// What the monitor tells a metrics scraper, in base units.
struct MetricsSnapshot {
    struct Sensor {
        QString serial;
        QString product;
        QString version; // four hex digits
    };
    // The last reading; humidity and what derives from it only for a
    // sensor that measures it.
    struct Reading {
        double temperatureCelsius = 0;
        std::optional<double> humidityRatio = {};
        std::optional<double> dewPointCelsius = {};
        std::optional<double> perceivedCelsius = {};
        double timestampSeconds = 0;
    };
    struct Outcomes {
        quint64 sent = 0;
        quint64 failed = 0;
    };
    enum Alarm { TemperatureHigh, TemperatureLow, HumidityHigh, HumidityLow, AlarmCount };
    // The kinds of message that are retried when they cannot be delivered.
    enum Delivery { EmailDelivery, SmsDelivery, PushDelivery, WebhookDelivery, DeliveryCount };

    QString buildVersion;
    std::optional<Sensor> sensor = {};
    std::optional<Reading> last = {};
    quint64 readings = 0;
    quint64 reportsDropped = 0;
    bool acquiring = false;
    std::array<bool, AlarmCount> alarmActive = {};
    Outcomes emails = {};
    Outcomes sms = {};
    Outcomes push = {};
    std::array<bool, DeliveryCount> waiting = {};
    std::array<quint64, DeliveryCount> retries = {};
};

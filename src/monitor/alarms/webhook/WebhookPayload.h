#pragma once

#include "monitor/alarms/evaluation/AlarmMessage.h"
#include "monitor/alarms/evaluation/ExceededLimits.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// What the webhook's document tells besides its texts: the latest reading,
// the limits it is beyond and the sensor that took it.
struct WebhookReading {
    double temperature = 0;
    // None for a sensor that does not measure humidity.
    std::optional<double> humidity;
    // "°C" or "°F", the unit of `temperature`.
    QString unit;
    // The sensor's product string and serial number; empty while none is open.
    QString model;
    QString serial;
    LimitStates limits;
};

// One message to POST: the event and the texts of the e-mail of the moment.
struct WebhookMessage {
    QString event;
    QString subject;
    QString text;
};

// The document POSTed, as application/json:
//   {
//     "event": "alarm" | "return" | "silent" | "reporting_again" | "test",
//     "subject": the alarm e-mail's subject,
//     "text": the alarm e-mail's text, placeholders filled,
//     "time": when the message was made, ISO 8601 with the offset from UTC,
//     "temperature": number, in "unit",
//     "humidity": number in percent, or null for a sensor without humidity,
//     "unit": "°C" | "°F",
//     "sensor": {"model": text, "serial": text},
//     "limits_exceeded": {"temperature_high": bool, "temperature_low": bool,
//                         "humidity_high": bool, "humidity_low": bool}
//   }
// The values are the latest reading's, also for a silent sensor.
QJsonObject WebhookPayload(const WebhookMessage& message, const WebhookReading& reading,
                           const QDateTime& at);

// The "event" of an alarm message.
QString WebhookEvent(AlarmMessageKind kind);

// Why the address cannot take the webhook's POST; nothing when it can.
std::optional<QString> WebhookAddressRefusal(const QUrl& url);

// The address as the log may name it: no user, password, path or query,
// which may hold a secret (an ntfy topic, say).
QString WebhookAddressForLog(const QUrl& url);

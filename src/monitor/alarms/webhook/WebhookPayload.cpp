/*
 * Builds the JSON document of a webhook message and judges the address it goes to. The functions
 * keep no state: event, texts, reading and time all come from the caller. One address function
 * serves the check before a request, the other the log line after it.
 */
#include "WebhookPayload.h"

#include <QJsonValue>

namespace {

// An offset of its own, so that the text always carries one: a local time
// written as ISO 8601 would have none.
QString IsoWithOffset(const QDateTime& at) {
    // The clock time stays the same: 14:00 in a zone two hours ahead has an offset of 7200 seconds
    // and ends in "T14:00:00+02:00". An offset of zero is written as "Z".
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject LimitsObject(const LimitStates& limits) {
    return {{QStringLiteral("temperature_high"), limits.temperatureHigh},
            {QStringLiteral("temperature_low"), limits.temperatureLow},
            {QStringLiteral("humidity_high"), limits.humidityHigh},
            {QStringLiteral("humidity_low"), limits.humidityLow}};
}

} // namespace

QJsonObject WebhookPayload(const WebhookMessage& message, const WebhookReading& reading,
                           const QDateTime& at) {
    return {
        {QStringLiteral("event"), message.event},
        {QStringLiteral("subject"), message.subject},
        {QStringLiteral("text"), message.text},
        {QStringLiteral("time"), IsoWithOffset(at)},
        {QStringLiteral("temperature"), reading.temperature},
        {QStringLiteral("humidity"),
         reading.humidity ? QJsonValue(*reading.humidity) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("unit"), reading.unit},
        {QStringLiteral("sensor"), QJsonObject{{QStringLiteral("model"), reading.model},
                                               {QStringLiteral("serial"), reading.serial}}},
        {QStringLiteral("limits_exceeded"), LimitsObject(reading.limits)},
    };
}

QString WebhookEvent(AlarmMessageKind kind) {
    switch (kind) {
    case AlarmMessageKind::Alarm:
        return QStringLiteral("alarm");
    case AlarmMessageKind::Return:
        return QStringLiteral("return");
    case AlarmMessageKind::Silent:
        return QStringLiteral("silent");
    case AlarmMessageKind::ReportingAgain:
        return QStringLiteral("reporting_again");
    }
    // Reached only by a value that matches no case; a new kind needs its own case or its event is
    // empty.
    return {};
}

std::optional<QString> WebhookAddressRefusal(const QUrl& url) {
    // Tested first: an empty address has no scheme either and would get the less helpful reason
    // below.
    if (url.isEmpty())
        return QStringLiteral("no webhook address is set");
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("the webhook address is not an http or https address");
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("the webhook address names no host");
    return std::nullopt;
}

QString WebhookAddressForLog(const QUrl& url) {
    // The scheme, host and port remain.
    return url
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                  QUrl::RemoveFragment)
        .toString();
}

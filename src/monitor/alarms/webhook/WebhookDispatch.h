#pragma once

#include "WebhookPayload.h"
#include "common/delivery/PendingDelivery.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class Clock;
class QNetworkReply;

// POSTs one JSON document (see WebhookPayload) for each alarm message to
// the address the user set, with the bearer token when one is set. Each
// request runs on this thread's event loop and nobody waits for it: a
// webhook that fails holds back no other action. Redirects are followed,
// never from https to http, and with a token never to another server. A
// message that failed in a way that may pass
// (no connection, no answer in time, a 5xx) waits in the outbox and is
// POSTed again, to the address and with the token set at that moment.
class WebhookDispatch final : public QObject {
    Q_OBJECT

public:
    // The latest reading, asked for as each message is made.
    using ReadingSource = std::function<WebhookReading()>;

    static constexpr std::chrono::milliseconds DefaultDeadline{30000};

    WebhookDispatch(ReadingSource reading, Outbox outbox, const Clock& clock,
                    QObject* parent = nullptr);

    // An empty address switches the webhook off.
    void setAddress(const QString& url);
    // Never written to the log or the outbox.
    void setToken(const QString& token);
    // From the start of a request to its end, however its answer trickles in.
    void setDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

    // Posts the message of an alarm moment; nothing while no address is set.
    void post(AlarmMessageKind kind, const QString& subject, const QString& text);
    // The "test" event, whose outcome only `sendEnded` tells: it is never
    // kept for a retry, which would put aside an alarm waiting in the outbox.
    void sendTest();

    // The message that waits for its next attempt.
    PendingDelivery& pending() { return pending_; }

Q_SIGNALS:
    // Every attempt, a retry's too, ends with this: whether the peer took
    // the message and, in words for the user, the HTTP status or why no
    // answer came.
    void sendEnded(bool ok, const QString& outcome);

private:
    using Done = std::function<void(const DeliveryOutcome&)>;

    QJsonObject payload(const QString& event, const QString& subject, const QString& text) const;
    void attempt(const QJsonObject& payload, Done done);
    void finished(QNetworkReply* reply, const QString& event, const Done& done);
    void report(const QString& event, const DeliveryOutcome& outcome, const QString& words,
                const Done& done);
    DeliveryOutcome outcomeOf(const QNetworkReply& reply, const QString& status) const;

    ReadingSource reading_;
    const Clock& clock_;
    QUrl address_;
    QString token_;
    std::chrono::milliseconds deadline_ = DefaultDeadline;
    // Outlives the requests, which report to it.
    PendingDelivery pending_;
    QNetworkAccessManager network_;
};

/*
 * Turns an alarm message into a JSON document, POSTs it and sorts the end of the request into
 * delivered, transient or permanent. First attempts, retries and tests share `attempt` and differ
 * in who hears the outcome: `post` passes it to `pending_`, a retry brings the callback `pending_`
 * gave it, and a test has none. Whether the address is refused or the request runs, the attempt
 * ends in `report`, which logs, emits `sendEnded` and then calls the callback.
 */
#include "WebhookDispatch.h"

#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/NetworkFailure.h"
#include "platform/Clock.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace {

// Set on a reply given up at its deadline.
constexpr char LateProperty[] = "ventaroLate";

QString Event(const QJsonObject& payload) {
    return payload.value(QLatin1String("event")).toString();
}

} // namespace

WebhookDispatch::WebhookDispatch(ReadingSource reading, Outbox outbox, const Clock& clock,
                                 QObject* parent)
    : QObject(parent)
    , reading_(std::move(reading))
    , clock_(clock)
    , pending_(
          QStringLiteral("webhook"), std::move(outbox), clock,
          [this](const QJsonObject& payload, PendingDelivery::Done done) {
              attempt(payload, std::move(done));
          },
          this) {}

void WebhookDispatch::setAddress(const QString& url) {
    // Trimmed, so an address of blanks alone is empty and switches the webhook off too.
    address_ = QUrl(url.trimmed());
}

void WebhookDispatch::setToken(const QString& token) {
    token_ = token;
}

void WebhookDispatch::post(AlarmMessageKind kind, const QString& subject, const QString& text) {
    if (address_.isEmpty())
        return;
    // `pending_` gets the very document that was sent, with the reading and the time of this
    // moment.
    const QJsonObject document = payload(WebhookEvent(kind), subject, text);
    attempt(document, [this, document](const DeliveryOutcome& outcome) {
        pending_.firstAttemptEnded(document, outcome);
    });
}

void WebhookDispatch::sendTest() {
    const QString test = QStringLiteral("Ventaro webhook test");
    // An empty address is not skipped as in `post`: `attempt` refuses it, and the user reads why.
    attempt(payload(QStringLiteral("test"), test, test), {});
}

QJsonObject WebhookDispatch::payload(const QString& event, const QString& subject,
                                     const QString& text) const {
    // Without a source the document carries the defaults: temperature 0, humidity null and empty
    // texts.
    return WebhookPayload({event, subject, text}, reading_ ? reading_() : WebhookReading{},
                          clock_.now());
}

// Ends later, never before this returns, as the outbox expects of a retry.
void WebhookDispatch::attempt(const QJsonObject& payload, Done done) {
    const QString event = Event(payload);
    if (const std::optional<QString> refusal = WebhookAddressRefusal(address_)) {
        // With `this` as context, the queued call is dropped if this object is destroyed first.
        QTimer::singleShot(0, this, [this, event, why = *refusal, done = std::move(done)] {
            report(event, DeliveryOutcome::permanent(why), why, done);
        });
        return;
    }
    QNetworkRequest request(address_);
    // Qt sends the Authorization header on to wherever a redirect points:
    // with a token, a redirect stays on the server the user named.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         token_.isEmpty() ? QNetworkRequest::NoLessSafeRedirectPolicy
                                          : QNetworkRequest::SameOriginRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token_.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
    QNetworkReply* reply =
        network_.post(request, QJsonDocument(payload).toJson(QJsonDocument::Compact));
    // Qt's transfer time-out counts only silence: a server sending a byte now
    // and then would hold the request for ever.
    QTimer::singleShot(deadline_, reply, [reply] {
        // Set before `abort`, which can run `finished` before it returns: `outcomeOf` reads the
        // mark there.
        reply->setProperty(LateProperty, true);
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, event, done = std::move(done)] { finished(reply, event, done); });
}

void WebhookDispatch::finished(QNetworkReply* reply, const QString& event, const Done& done) {
    // Deleted later because this runs inside the reply's own signal. The deadline timer has the
    // reply as its context and goes with it.
    reply->deleteLater();
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Status 204 with its phrase gives "HTTP 204 No Content"; without a phrase the trailing blank
    // is trimmed, leaving "HTTP 204". Without an answer the text stays empty.
    const QString status =
        code.isValid()
            ? QStringLiteral("HTTP %1 %2")
                  .arg(QString::number(code.toInt()),
                       reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                  .trimmed()
            : QString();
    const DeliveryOutcome outcome = outcomeOf(*reply, status);
    report(event, outcome,
           outcome.kind == DeliveryOutcome::Kind::Delivered ? status : outcome.reason, done);
}

void WebhookDispatch::report(const QString& event, const DeliveryOutcome& outcome,
                             const QString& words, const Done& done) {
    WriteLog(
        QStringLiteral("Webhook %1 to %2: %3").arg(event, WebhookAddressForLog(address_), words));
    // The signal goes out before the callback, so listeners hear of this attempt before `pending_`
    // acts on its outcome.
    Q_EMIT sendEnded(outcome.kind == DeliveryOutcome::Kind::Delivered, words);
    if (done)
        done(outcome);
}

// A status below 300 is taken. The reasons never quote the transport's text
// of an HTTP error, which holds the whole address.
DeliveryOutcome WebhookDispatch::outcomeOf(const QNetworkReply& reply,
                                           const QString& status) const {
    // Asked first, because a request aborted at the deadline also carries a network error and
    // would be judged by that. A deadline of 1500 ms reads "1.5 seconds".
    if (reply.property(LateProperty).toBool())
        return DeliveryOutcome::transient(
            QStringLiteral("the webhook did not answer within %1 seconds")
                .arg(double(deadline_.count()) / 1000.0));
    if (!NetworkFailureMayPass(reply.error()))
        return DeliveryOutcome::permanent(reply.errorString());
    const QVariant code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (code.isValid()) {
        if (code.toInt() < 300)
            return DeliveryOutcome::delivered();
        return HttpStatusMayPass(code.toInt()) ? DeliveryOutcome::transient(status)
                                               : DeliveryOutcome::permanent(status);
    }
    // No status, so no answer came, and the error is one that may pass.
    return DeliveryOutcome::transient(reply.errorString());
}

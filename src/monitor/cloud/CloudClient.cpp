#include "CloudClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Far beyond any reply of the account; a server that sends more is not one.
constexpr qint64 MaxBodyBytes = 1 << 20;

// Set on a reply given up at its deadline.
constexpr char LateProperty[] = "ventaroLate";

} // namespace

CloudClient::CloudClient(QObject* parent)
    : QObject(parent) {}

void CloudClient::get(const QUrl& url, Handler done) {
    getReply(url, [done = std::move(done)](const CloudReply& reply) {
        if (done)
            done(reply.body);
    });
}

void CloudClient::getReply(const QUrl& url, ReplyHandler done) {
    if (!url.isValid()) {
        // Like any failed request: never before this returns.
        QTimer::singleShot(0, this, [done] {
            done({false, 0, {}, QStringLiteral("not a valid address")});
        });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_.get(request);
    // Qt's transfer time-out counts only silence: a server sending a byte now
    // and then would hold the request for ever.
    QTimer::singleShot(deadline_, reply, [reply] {
        reply->setProperty(LateProperty, true);
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxBodyBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, done = std::move(done)] { finish(reply, done); });
}

void CloudClient::finish(QNetworkReply* reply, const ReplyHandler& done) {
    reply->deleteLater();
    CloudReply result;
    // Whatever came before the deadline, no answer did.
    if (!reply->property(LateProperty).toBool())
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError)
        result.body = reply->readAll();
    else if (result.status == 0)
        result.failure = reply->errorString();
    done(result);
}

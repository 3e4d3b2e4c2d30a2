#include "CloudClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Far beyond any reply of the account; a server that sends more is not one.
constexpr qint64 MaxBodyBytes = 1 << 20;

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
    request.setTransferTimeout(static_cast<int>(timeout_.count()));
    QNetworkReply* reply = network_.get(request);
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
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError)
        result.body = reply->readAll();
    else if (result.status == 0)
        result.failure = reply->errorString();
    done(result);
}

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
    if (!url.isValid()) {
        // Like any failed request: empty, and never before this returns.
        QTimer::singleShot(0, this, [done] {
            if (done)
                done({});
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

void CloudClient::finish(QNetworkReply* reply, const Handler& done) {
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError;
    const QByteArray body = ok ? reply->readAll() : QByteArray();
    if (done)
        done(body);
}

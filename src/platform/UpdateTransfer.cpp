#include "UpdateTransfer.h"

#include <QNetworkReply>

bool IsWebUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QNetworkRequest UpdateRequest(const QUrl& url, std::chrono::milliseconds transferTimeout) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(transferTimeout.count()));
    return request;
}

// A redirect that was not followed ends without an error, yet its body is
// not the file asked for.
QString TransferFailure(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP error %1").arg(status.toInt());
    if (reply.error() != QNetworkReply::NoError)
        return QStringLiteral("unreachable (%1)").arg(reply.errorString());
    return {};
}

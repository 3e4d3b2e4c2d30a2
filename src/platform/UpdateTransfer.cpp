#include "UpdateTransfer.h"

#include <QHostAddress>
#include <QNetworkReply>

#include <algorithm>

namespace {

bool IsLoopbackHost(const QString& host) {
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool IsForbiddenCharacter(QChar c) {
    return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
}

} // namespace

bool IsWebUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool IsDownloadUrl(const QUrl& url) {
    return IsWebUrl(url) && (url.scheme() == u"https" || IsLoopbackHost(url.host()));
}

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && !name.contains(QStringLiteral("..")) &&
           std::none_of(name.cbegin(), name.cend(), IsForbiddenCharacter);
}

// The segment is cut at the address's own slashes before it is decoded, so
// an encoded slash stays in the name and refuses it.
std::optional<QString> DownloadFileName(const QUrl& url) {
    const QString name = QUrl::fromPercentEncoding(url.fileName(QUrl::FullyEncoded).toLatin1());
    if (!IsPlainFileName(name))
        return std::nullopt;
    return name;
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

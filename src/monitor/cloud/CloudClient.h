#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>

#include <chrono>
#include <functional>

class QNetworkReply;
class QUrl;

// The cloud account's requests: one GET each, run by the network access of
// the thread that made this object, so that starting one never waits. The
// reply body reaches the handler on that thread; a transport failure, an
// HTTP error status, a time-out or a body beyond the limit gives an empty
// one. Redirects are followed, never from https to http.
class CloudClient : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QByteArray& body)>;

    explicit CloudClient(QObject* parent = nullptr);

    // Without a handler the reply is only waited for and dropped.
    void get(const QUrl& url, Handler done = {});
    void setTransferTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    void finish(QNetworkReply* reply, const Handler& done);

    QNetworkAccessManager network_;
    std::chrono::milliseconds timeout_{std::chrono::seconds(30)};
};

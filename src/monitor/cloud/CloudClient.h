#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QNetworkReply;
class QUrl;

// How a request ended, for a caller that must tell one failure from another.
struct CloudReply {
    // False when the address was none to request: nothing went out.
    bool sent = true;
    // The HTTP status; 0 when no answer came (no connection, a time-out).
    int status = 0;
    // The body of an answer without error; empty otherwise.
    QByteArray body;
    // The transport's words for an answer that never came.
    QString failure;
};

// The cloud account's requests: one GET each, run by the network access of
// the thread that made this object, so that starting one never waits. The
// reply body reaches the handler on that thread; a transport failure, an
// HTTP error status, a time-out or a body beyond the limit gives an empty
// one. A request that has not ended by its deadline is given up, however its
// answer trickles in. Redirects are followed, never from https to http.
class CloudClient : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QByteArray& body)>;
    using ReplyHandler = std::function<void(const CloudReply& reply)>;

    explicit CloudClient(QObject* parent = nullptr);

    // Without a handler the reply is only waited for and dropped.
    void get(const QUrl& url, Handler done = {});
    // The same request, its end told in full.
    void getReply(const QUrl& url, ReplyHandler done);
    // From the start of a request to its end; 30 s unless set.
    void setDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

private:
    void finish(QNetworkReply* reply, const ReplyHandler& done);

    QNetworkAccessManager network_;
    std::chrono::milliseconds deadline_{std::chrono::seconds(30)};
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <optional>

class QTcpSocket;

// An HTTP/1.1 server on 127.0.0.1 for the program's web requests: records
// every request as it arrived on the wire and answers each one from a handler,
// one request per connection.
class LocalHttpServer final : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        // The request target exactly as sent, for example "/api/x?a=%26".
        QByteArray target;
        QByteArray path;
        // What follows the "?", still encoded; empty without one.
        QByteArray query;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const;
    };

    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    // No answer means the request is held unanswered until the client gives up.
    using Handler = std::function<std::optional<Response>(const Request&)>;

    explicit LocalHttpServer(QObject* parent = nullptr);

    // Listens on a free port of 127.0.0.1.
    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // Every request gets this answer; "200 OK" with an empty text until set.
    void setResponse(const Response& response);
    void setHandler(Handler handler);

    const QList<Request>& requests() const { return requests_; }

signals:
    void requestReceived();

private:
    void acceptConnection();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QTcpServer server_;
    Handler handler_;
    QList<Request> requests_;
};

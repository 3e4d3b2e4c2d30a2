#include "MetricsServer.h"

#include "Exposition.h"
#include "RequestHead.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// What a socket has received so far.
constexpr char ReceivedProperty[] = "ventaroReceived";

} // namespace

MetricsServer::MetricsServer(std::function<QByteArray()> exposition, QObject* parent)
    : QObject(parent)
    , exposition_(std::move(exposition))
    , server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &MetricsServer::accept);
}

bool MetricsServer::listen(const ListenAddress& address, QString* error) {
    if (server_->listen(address.host, address.port))
        return true;
    *error = server_->errorString();
    return false;
}

quint16 MetricsServer::port() const {
    return server_->serverPort();
}

void MetricsServer::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (open_ >= MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open_;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        QTimer::singleShot(idleTimeoutMs_, socket, [socket] { socket->abort(); });
    }
}

void MetricsServer::readFrom(QTcpSocket* socket) {
    QByteArray received = socket->property(ReceivedProperty).toByteArray();
    received += socket->read(MaxRequestBytes + 4 - received.size());
    socket->setProperty(ReceivedProperty, received);
    const RequestHead head = ReadRequestHead(received, MaxRequestBytes);
    switch (head.status) {
    case RequestHead::Incomplete:
        return;
    case RequestHead::TooLarge:
        answer(socket, "431 Request Header Fields Too Large", {});
        return;
    case RequestHead::Malformed:
        answer(socket, "400 Bad Request", {});
        return;
    case RequestHead::Complete:
        break;
    }
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (head.path != "/metrics")
        answer(socket, "404 Not Found", "Only /metrics is served here.\n");
    else if (head.method != "GET")
        answer(socket, "405 Method Not Allowed", {}, "Allow: GET\r\n");
    else
        answer(socket, "200 OK", exposition_(),
               QByteArray("Content-Type: ") + ExpositionContentType + "\r\n");
}

void MetricsServer::answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                           const QByteArray& extraHeaders) {
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write("HTTP/1.1 " + status + "\r\n" + extraHeaders + "Content-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

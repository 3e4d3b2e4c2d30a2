#include "MetricsServer.h"

#include "Exposition.h"
#include "RequestHead.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Far beyond MaxConnections; the system may hold it to less.
constexpr int ListenBacklog = 1024;

// What a socket has received so far.
constexpr char ReceivedProperty[] = "ventaroReceived";

} // namespace

MetricsServer::MetricsServer(std::function<QByteArray()> exposition, QObject* parent)
    : QObject(parent)
    , exposition_(std::move(exposition))
    , server_(new QTcpServer(this)) {
    // One connection at a time, each after the event loop has turned, so
    // that a client whose head came with its connection is read before a
    // crowd of newer ones could push it out.
    server_->setMaxPendingConnections(1);
    // Clients that come and go in numbers leave room in the system's queue
    // of connections not yet taken: a scrape is not turned away at the door.
    server_->setListenBacklogSize(ListenBacklog);
    connect(server_, &QTcpServer::newConnection, this, &MetricsServer::accept,
            Qt::QueuedConnection);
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
    QTcpSocket* socket = server_->nextPendingConnection();
    if (!socket)
        return;
    if (open_.size() >= MaxConnections && !makeRoom()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    open_.append(socket);
    waiting_.append(socket);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    QTimer::singleShot(headDeadlineMs_, socket, [this, socket] {
        if (waiting_.contains(socket))
            drop(socket);
    });
}

// A client being answered keeps its place; it leaves as soon as the answer
// is out.
bool MetricsServer::makeRoom() {
    if (waiting_.isEmpty())
        return false;
    drop(waiting_.constFirst());
    return true;
}

void MetricsServer::drop(QTcpSocket* socket) {
    forget(socket);
    socket->abort();
    socket->deleteLater();
}

void MetricsServer::forget(QTcpSocket* socket) {
    open_.removeOne(socket);
    waiting_.removeOne(socket);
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
    waiting_.removeOne(socket);
    socket->write("HTTP/1.1 " + status + "\r\n" + extraHeaders + "Content-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

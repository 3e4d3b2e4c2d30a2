/*
 * Bytes from each accepted socket go through a parser until a whole request is there, which is
 * then recorded, handed to the current handler, answered and announced by a signal. Unfinished
 * data stays with its own socket, so connections do not mix. It all runs from socket signals, so
 * the test must keep an event loop turning.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

constexpr char BufferProperty[] = "localHttpServerBuffer";

std::optional<LocalHttpServer::Request> ParseRequest(const QByteArray& data) {
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on the lines, which the trimmed() calls
    // take off.
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3)
        return std::nullopt;

    LocalHttpServer::Request request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    // "/api/x?a=%26" gives the path "/api/x" and the query "a=%26"; nothing is decoded.
    const qsizetype question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append(
                {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Without the header this converts an empty array to 0, so such a request is complete at its
    // blank line.
    const qsizetype length = request.header("Content-Length").toLongLong();
    // The 4 is the blank-line separator: with headEnd 50 and a length of 10, 64 bytes must have
    // arrived.
    if (data.size() < headEnd + 4 + length)
        return std::nullopt;
    request.body = data.mid(headEnd + 4, length);
    return request;
}

} // namespace

QByteArray LocalHttpServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent) {
    // Gives handler_ a target before a connection can arrive, since calling an empty std::function
    // throws.
    setResponse({});
    connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::acceptConnection);
}

bool LocalHttpServer::listen() {
    return server_.listen(QHostAddress::LocalHost);
}

quint16 LocalHttpServer::port() const {
    return server_.serverPort();
}

QString LocalHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void LocalHttpServer::setResponse(const Response& response) {
    handler_ = [response](const Request&) { return response; };
}

void LocalHttpServer::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void LocalHttpServer::acceptConnection() {
    // Several connections may be waiting by the time the slot runs, so it drains them all.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// The request may come in pieces: it is kept on the socket until complete.
void LocalHttpServer::readRequest(QTcpSocket* socket) {
    QByteArray data = socket->property(BufferProperty).toByteArray() + socket->readAll();
    const auto request = ParseRequest(data);
    if (!request) {
        socket->setProperty(BufferProperty, data);
        return;
    }
    socket->setProperty(BufferProperty, QByteArray());
    // Recorded before the handler runs, so requests() already holds this one there; the signal
    // follows even when no answer is sent.
    requests_.append(*request);
    answer(socket, *request);
    emit requestReceived();
}

void LocalHttpServer::answer(QTcpSocket* socket, const Request& request) {
    const std::optional<Response> response = handler_(request);
    if (!response)
        return;
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response->status) + ' ' + response->reason + "\r\n";
    out += "Content-Type: " + response->contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response->body.size()) + "\r\n";
    for (const auto& [name, value] : response->headers)
        out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n" + response->body;
    socket->write(out);
    // Closes only after the pending bytes are written, so the answer is not cut short.
    socket->disconnectFromHost();
}

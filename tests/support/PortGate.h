#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A server that goes away and comes back at the same address: while open,
// each connection to the gate's port of 127.0.0.1 is relayed to the target
// port; while shut, nothing listens there and connections are refused.
class PortGate : public QObject {
    Q_OBJECT

public:
    explicit PortGate(quint16 target, QObject* parent = nullptr)
        : QObject(parent)
        , target_(target) {
        connect(&server_, &QTcpServer::newConnection, this, &PortGate::relayNext);
        // A port nothing else takes meanwhile: opened once, shut at once.
        server_.listen(QHostAddress::LocalHost);
        port_ = server_.serverPort();
        server_.close();
    }

    quint16 port() const { return port_; }
    bool open() { return server_.listen(QHostAddress::LocalHost, port_); }
    void shut() { server_.close(); }

private:
    void relayNext() {
        while (QTcpSocket* client = server_.nextPendingConnection()) {
            auto* upstream = new QTcpSocket(client);
            connect(client, &QTcpSocket::readyRead, upstream,
                    [client, upstream] { upstream->write(client->readAll()); });
            connect(upstream, &QTcpSocket::readyRead, client,
                    [client, upstream] { client->write(upstream->readAll()); });
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            upstream->connectToHost(QHostAddress::LocalHost, target_);
        }
    }

    quint16 target_;
    quint16 port_ = 0;
    QTcpServer server_;
};

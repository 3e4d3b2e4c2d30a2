#pragma once

#include "ListenAddress.h"

#include <QList>
#include <QObject>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP endpoint that answers GET /metrics with the text `exposition`
// gives, and nothing else. It stays within bounds whatever clients do: a few
// connections at a time, a short request head that must have arrived a short
// while after the connection, however slowly it trickles in. Slow clients
// cannot keep a scrape out: when every place is taken, the client that has
// waited longest for its head gives its place to the new one. Everything runs
// on the event loop; nothing waits.
class MetricsServer : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxConnections = 8;
    static constexpr qsizetype MaxRequestBytes = 8192;
    static constexpr int HeadDeadlineMs = 2000;

    MetricsServer(std::function<QByteArray()> exposition, QObject* parent = nullptr);

    // False, with the reason in `error`, when it cannot listen there.
    bool listen(const ListenAddress& address, QString* error);
    quint16 port() const;
    // How long after its connection a client's request head may take to
    // arrive in full.
    void setHeadDeadline(int ms) { headDeadlineMs_ = ms; }

private:
    void accept();
    bool makeRoom();
    void drop(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                const QByteArray& extraHeaders = {});

    std::function<QByteArray()> exposition_;
    QTcpServer* server_;
    // Every connection, and those still sending their head; oldest first.
    QList<QTcpSocket*> open_;
    QList<QTcpSocket*> waiting_;
    int headDeadlineMs_ = HeadDeadlineMs;
};

#pragma once

#include "ListenAddress.h"

#include <QObject>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP endpoint that answers GET /metrics with the text `exposition`
// gives, and nothing else. It stays within bounds whatever clients do: a few
// connections at a time, a short request head, a client that sends nothing
// is dropped after a while. Everything runs on the event loop; nothing
// waits.
class MetricsServer : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxConnections = 8;
    static constexpr qsizetype MaxRequestBytes = 8192;
    static constexpr int IdleTimeoutMs = 10000;

    MetricsServer(std::function<QByteArray()> exposition, QObject* parent = nullptr);

    // False, with the reason in `error`, when it cannot listen there.
    bool listen(const ListenAddress& address, QString* error);
    quint16 port() const;
    // How long a client may stay without completing its request.
    void setIdleTimeout(int ms) { idleTimeoutMs_ = ms; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                const QByteArray& extraHeaders = {});

    std::function<QByteArray()> exposition_;
    QTcpServer* server_;
    int open_ = 0;
    int idleTimeoutMs_ = IdleTimeoutMs;
};

#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A port of 127.0.0.1 on which nothing listens, for as long as a test needs
// one: to listen on itself, or to stand for a server that is down.
inline quint16 FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

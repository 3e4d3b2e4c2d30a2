#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

// Where the metrics endpoint listens: "127.0.0.1:9478", "[::1]:9478",
// "0.0.0.0:9478" or "localhost:9478"; port 0 takes any free one. Host names
// other than localhost are
// not looked up: a listener binds to an address of this machine.
struct ListenAddress {
    QHostAddress host;
    quint16 port = 0;
};

// Nothing for an empty text (the endpoint is off) or a wrong one, whose
// reason goes to `error`.
std::optional<ListenAddress> ParseListenAddress(const QString& text, QString* error);

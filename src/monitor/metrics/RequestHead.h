#pragma once

#include <QByteArray>

// The head of an HTTP request as far as it has arrived: its request line,
// up to the blank line that ends the head.
struct RequestHead {
    enum Status { Incomplete, Complete, TooLarge, Malformed };
    Status status = Incomplete;
    QByteArray method = {};
    // Without the query.
    QByteArray path = {};
};

// `maxBytes` bounds the head: a longer one is TooLarge, whether complete or
// not.
RequestHead ReadRequestHead(const QByteArray& received, qsizetype maxBytes);

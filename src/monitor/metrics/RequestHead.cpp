#include "RequestHead.h"

#include <QList>

namespace {

// Where the first blank line begins, whichever line ends the client uses:
// what follows it is not part of the head.
qsizetype HeadEnd(const QByteArray& received) {
    const qsizetype crlf = received.indexOf("\r\n\r\n");
    const qsizetype lf = received.indexOf("\n\n");
    return crlf < 0 || (lf >= 0 && lf < crlf) ? lf : crlf;
}

} // namespace

RequestHead ReadRequestHead(const QByteArray& received, qsizetype maxBytes) {
    const qsizetype end = HeadEnd(received);
    if ((end < 0 ? received.size() : end) > maxBytes)
        return {RequestHead::TooLarge};
    if (end < 0)
        return {RequestHead::Incomplete};
    const QByteArray line = received.left(received.indexOf('\n')).trimmed();
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.") || !parts[1].startsWith('/'))
        return {RequestHead::Malformed};
    const qsizetype query = parts[1].indexOf('?');
    return {RequestHead::Complete, parts[0], query < 0 ? parts[1] : parts[1].left(query)};
}

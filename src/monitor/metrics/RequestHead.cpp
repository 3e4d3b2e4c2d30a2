#include "RequestHead.h"

#include <QList>

RequestHead ReadRequestHead(const QByteArray& received, qsizetype maxBytes) {
    qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        end = received.indexOf("\n\n");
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

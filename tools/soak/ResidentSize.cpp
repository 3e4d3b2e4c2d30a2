#include "ResidentSize.h"

#include <QFile>

qint64 ResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    // The kernel's files state no size: read them whole, never to atEnd().
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        // "VmRSS:\t  123456 kB"
        bool ok = false;
        const qint64 kibibytes = line.mid(6).simplified().split(' ').first().toLongLong(&ok);
        return ok ? kibibytes * 1024 : -1;
    }
    return -1;
}

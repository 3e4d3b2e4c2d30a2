#pragma once

#include <QString>

// The messages of the concurrent writers: long enough that a torn write would
// show, numbered so that a lost or doubled line would.
inline QString WriterMessage(int index) {
    return QStringLiteral("line %1 ").arg(index) + QString(200, u'x');
}

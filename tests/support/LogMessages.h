#pragma once

#include <QFile>
#include <QStringList>

// The messages of a diagnostic log file from byte `from` on, without their
// time stamps and origin tags.
inline QStringList LogMessages(const QString& path, qint64 from = 0) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return {};
    QStringList messages;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tag = line.indexOf("] ");
        if (tag >= 0)
            messages.append(QString::fromUtf8(line.mid(tag + 2)).chopped(1));
    }
    return messages;
}

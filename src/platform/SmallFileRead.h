#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A small file read as it is: never through a symbolic link in its own name,
// only when it is a plain file, and refused unread once it is larger than
// the limit. A pipe or a device in its place is not waited for.
struct SmallFileRead {
    // Nothing when the file was refused.
    std::optional<QByteArray> bytes;
    // Why it was refused, as it reads after the file's name: "does not exist".
    QString refusal;
};

SmallFileRead ReadSmallFile(const QString& path, qint64 limit);

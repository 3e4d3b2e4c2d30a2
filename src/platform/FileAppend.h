#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What tells one state of a file from another without reading it: which
// file it is (device and inode), its size and its change time. The change
// time rather than the modification time, which any writer can set back: the
// change time moves with every write and every setting of the times, and
// nothing short of the system clock puts it back.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// Nothing when there is no such file.
std::optional<FileStamp> StampOf(const QString& path);

// Adds `bytes` at the end of the existing file in one write and waits until
// they are on the disk. Nothing when they are; otherwise the system's reason
// (the file may then hold a part of them).
std::optional<QString> AppendAndSync(const QString& path, const QByteArray& bytes);

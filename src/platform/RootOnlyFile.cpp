/*
 * Walks from a file up to "/" and gives the first entry that someone other than root owns or may
 * write. The walk is done twice, along the path as spelled and then along the one with its links
 * resolved, because a change to a folder on either of them changes what runs.
 */
#include "RootOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Why one file or folder could be changed by someone other than root.
std::optional<QString> NotRoots(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    if (status.st_uid != 0)
        return path + QStringLiteral(" belongs to uid %1, not to root").arg(status.st_uid);
    // The sticky bit excuses only a folder: a root-owned folder of mode 1777 passes, while 0777,
    // or a file of mode 1777, does not.
    const bool stickyFolder = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !stickyFolder)
        return path + QStringLiteral(" may be written by others than root");
    return std::nullopt;
}

// The file and the folders above it, up to "/".
std::optional<QString> NotRootsUpward(QString path) {
    for (;;) {
        if (const std::optional<QString> why = NotRoots(path))
            return why;
        const QString parent = QFileInfo(path).path();
        // The parent of "/" is "/" again, which ends the walk.
        if (parent == path)
            return std::nullopt;
        path = parent;
    }
}

} // namespace

std::optional<QString> NotRootOnly(const QString& path) {
    if (const std::optional<QString> why =
            NotRootsUpward(QDir::cleanPath(QFileInfo(path).absoluteFilePath())))
        return why;
    // This is an empty string for a missing file, but the first walk has already returned stat's
    // error for that one.
    return NotRootsUpward(QFileInfo(path).canonicalFilePath());
}

/*
 * Hands over one entry after another, from just below the folder down to the path: with /s and
 * /s/a/b, first /s/a, then /s/a/b. The folder itself is not changed, and a failure part way leaves
 * the earlier entries with their new owner.
 */
#include "StateOwner.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool GiveToFolderOwner(const QString& folder, const QString& path) {
    const QString base = QDir::cleanPath(folder);
    const QString relative = QDir(base).relativeFilePath(QDir::cleanPath(path));
    struct stat owner {};
    // A path outside the folder comes out as "../x", the folder itself as ".".
    if (relative.isEmpty() || relative == u'.' || relative.startsWith(QStringLiteral("..")) ||
        QDir::isAbsolutePath(relative) || lstat(QFile::encodeName(base).constData(), &owner) != 0)
        return false;
    QString step = base;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        step += u'/' + part;
        if (fchownat(AT_FDCWD, QFile::encodeName(step).constData(), owner.st_uid, owner.st_gid,
                     AT_SYMLINK_NOFOLLOW) != 0)
            return false;
    }
    return true;
}

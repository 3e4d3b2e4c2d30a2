/*
 * Opens a file, checks the open descriptor and reads it whole, or gives a refusal text. Checks and
 * reading share one descriptor, so a file swapped in under the same name after the open cannot get
 * past them.
 */
#include "SmallFileRead.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SmallFileRead Refused(const QString& refusal) {
    return {std::nullopt, refusal};
}

QString OpenRefusal(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("does not exist");
    case ELOOP:
        return QStringLiteral("is a symbolic link, which is not followed");
    default:
        return QStringLiteral("cannot be read: ") + qt_error_string(error);
    }
}

// Reads until the end or one byte past the limit, whichever comes first: a
// file that grows while it is read is still refused.
std::optional<QByteArray> ReadUpTo(int fd, qint64 limit) {
    // The extra byte tells a full file from one too large: with a limit of 10 the buffer holds 11,
    // and reading 11 means refusal.
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        // A signal that interrupts the read is no failure; the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

SmallFileRead ReadOpened(int fd, qint64 limit) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return Refused(QStringLiteral("cannot be read: ") + qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return Refused(QStringLiteral("is not a file"));
    const QString tooLarge = QStringLiteral("is larger than %1 bytes").arg(limit);
    // Spares reading a file known to be too large. The size is only a first answer: files under
    // /proc report 0 yet have content, so the count after reading decides.
    if (status.st_size > limit)
        return Refused(tooLarge);
    const std::optional<QByteArray> bytes = ReadUpTo(fd, limit);
    if (!bytes)
        return Refused(QStringLiteral("cannot be read: ") + qt_error_string(errno));
    if (bytes->size() > limit)
        return Refused(tooLarge);
    return {bytes, QString()};
}

} // namespace

SmallFileRead ReadSmallFile(const QString& path, qint64 limit) {
    // O_NONBLOCK lets the open of a pipe without a writer return at once, to be refused by its
    // type later. O_NOFOLLOW covers the last name only; links among the folders above are still
    // followed.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Refused(OpenRefusal(errno));
    SmallFileRead read = ReadOpened(fd, limit);
    ::close(fd);
    return read;
}

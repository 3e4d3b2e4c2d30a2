/*
 * Identifies a file's state from a single stat call and appends bytes durably, reporting failures
 * as values rather than exceptions.
 */
#include "FileAppend.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason() {
    return qt_error_string(errno);
}

// Writes on after a short write, as the system allows; false on an error.
bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

std::optional<FileStamp> StampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
    return FileStamp{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                     qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

std::optional<QString> AppendAndSync(const QString& path, const QByteArray& bytes) {
    // Without O_CREAT a missing file is an error, not a new file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return SystemReason();
    std::optional<QString> failure;
    // The reason is read before close(), which could overwrite errno.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        failure = SystemReason();
    ::close(fd);
    return failure;
}

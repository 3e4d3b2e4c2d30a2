#include "WholeFileCommit.h"

#include <QSaveFile>

#include <cerrno>

std::optional<QString> CommitWhole(QSaveFile& file) {
    errno = 0;
    if (!file.flush()) {
        // The file's own text of a failed flush names no cause.
        const int cause = errno;
        return cause != 0 ? qt_error_string(cause) : file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

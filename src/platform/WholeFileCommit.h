#pragma once

#include <QString>

#include <optional>

class QSaveFile;

// Puts what was written to `file` in place of the old file, or leaves the old
// one as it was and gives the reason. QSaveFile::commit() alone misses a
// failure of the last buffered write (a disk that filled up) and would put a
// cut file in place of a whole one.
std::optional<QString> CommitWhole(QSaveFile& file);

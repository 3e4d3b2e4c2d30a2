/*
 * Chooses at each save between appending and rewriting, by comparing the request with a record of
 * the last successful write. The record is renewed after a write and dropped when one fails, so
 * doubt leads to a full rewrite.
 */
#include "AutoSaveWriter.h"

#include "MeasurementLogFile.h"

std::optional<QString> AutoSaveWriter::save(const QString& path, const QByteArray& header,
                                            const MemoContents& memo) {
    if (canAppend(path, header, memo)) {
        // With 100 lines recorded and 103 in the memo, three are appended; with 100 in both, the
        // file is left alone.
        if (memo.lines == last_->lines)
            return std::nullopt;
        if (const auto failure = AppendAndSync(path, memo.text(last_->lines, memo.lines))) {
            // A failed append may have left part of its text behind, so the next save must not
            // build on it.
            last_.reset();
            return failure;
        }
    } else {
        last_.reset();
        if (const auto failure = ReplaceLogFile(path, header, memo))
            return failure;
    }
    remember(path, header, memo);
    return std::nullopt;
}

bool AutoSaveWriter::canAppend(const QString& path, const QByteArray& header,
                               const MemoContents& memo) const {
    return last_ && last_->path == path && last_->header == header &&
           last_->generation == memo.generation && memo.lines >= last_->lines &&
           StampOf(path) == last_->stamp;
}

void AutoSaveWriter::remember(const QString& path, const QByteArray& header,
                              const MemoContents& memo) {
    if (const std::optional<FileStamp> stamp = StampOf(path))
        last_ = Written{path, header, memo.generation, memo.lines, *stamp};
}

#pragma once

#include "MemoContents.h"
#include "platform/FileAppend.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Writes the autosave file at each tick at the cost of what is new: while
// the file is still the one it wrote last (same file, size and change time,
// same header, the same run of lines grown since), only the added lines are
// appended, in one write followed by a sync; anything else rewrites the
// whole file through a temporary one, as a plain save does. Either way the
// file then holds the header and every line, and a kill at any moment
// leaves every line written before intact.
class AutoSaveWriter {
public:
    // Nothing when the file holds everything; otherwise the system's reason.
    std::optional<QString> save(const QString& path, const QByteArray& header,
                                const MemoContents& memo);

private:
    struct Written {
        QString path;
        QByteArray header;
        quint64 generation = 0;
        qint64 lines = 0;
        FileStamp stamp;
    };

    bool canAppend(const QString& path, const QByteArray& header, const MemoContents& memo) const;
    void remember(const QString& path, const QByteArray& header, const MemoContents& memo);

    std::optional<Written> last_;
};

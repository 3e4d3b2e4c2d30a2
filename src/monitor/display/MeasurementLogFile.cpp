#include "MeasurementLogFile.h"

#include "platform/WholeFileCommit.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QChar Tab = QLatin1Char('\t');

// QIODevice::write may write only a part without an error (a file size limit,
// a disk filling up); writing on then yields the system's reason.
bool writeAll(QSaveFile& file, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QByteArray LogFileHeader(const LogHeaderTexts& texts, const QString& unit) {
    const QString title =
        QStringLiteral(";LOG ") + texts.tempUmi + QLatin1Char(' ') + texts.rilevata + LineEnd;
    const QString columns = QLatin1Char(';') + texts.dataOra + Tab + texts.temp +
                            QStringLiteral(" (") + unit + QLatin1Char(')') + Tab + texts.umi +
                            QStringLiteral(" (%)") + LineEnd;
    return (title + columns).toUtf8();
}

QString AutoSavePath(const QString& customName, const QString& dataFolder,
                     const QString& sensorCode) {
    if (!customName.isEmpty())
        return customName;
    return dataFolder + QStringLiteral("AutoSave") + sensorCode + QStringLiteral(".log");
}

QString WithTextExtension(const QString& fileName) {
    if (QFileInfo(fileName).suffix().isEmpty())
        return fileName + QStringLiteral(".txt");
    return fileName;
}

// Pieces of the text rather than all of it at once: a month of lines would
// take tens of megabytes to hold.
std::optional<QString> ReplaceLogFile(const QString& path, const QByteArray& header,
                                      const MemoContents& memo) {
    constexpr qint64 LinesAtATime = 8192;
    // Left uncommitted, the temporary file is removed with the object.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && writeAll(file, header);
    for (qint64 from = 0; written && from < memo.lines; from += LinesAtATime)
        written = writeAll(file, memo.text(from, std::min(from + LinesAtATime, memo.lines)));
    if (written)
        return CommitWhole(file);
    return file.errorString();
}

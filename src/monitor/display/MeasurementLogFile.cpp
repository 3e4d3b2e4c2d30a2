#include "MeasurementLogFile.h"

#include "platform/WholeFileCommit.h"

#include <QFileInfo>
#include <QSaveFile>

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

std::optional<QString> ReplaceLogFile(const QString& path, const QByteArray& header,
                                      const QByteArray& lines) {
    // Left uncommitted, the temporary file is removed with the object.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeAll(file, header) && writeAll(file, lines))
        return CommitWhole(file);
    return file.errorString();
}

#include "MeasurementLogFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QChar Tab = QLatin1Char('\t');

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
    QSaveFile file(path);
    // A failed write leaves the file in error, and commit() then discards the
    // temporary file instead of renaming it.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(header);
        file.write(lines);
        if (file.commit())
            return std::nullopt;
    }
    return file.errorString();
}

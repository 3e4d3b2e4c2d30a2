/*
 * Encodes the image into a QSaveFile, so returning early on a failed write leaves the file at the
 * path as it was.
 */
#include "BitmapFile.h"

#include "platform/WholeFileCommit.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

QString WriteBitmapFile(const QString& path, const QImage& image) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image))
        return writer.errorString();
    return CommitWhole(file).value_or(QString());
}

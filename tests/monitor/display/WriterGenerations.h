#pragma once

// What the atomic writer writes as its generation g of each kind of file,
// and how the test tells a whole generation from a cut or mixed file. Every
// generation differs in content and, from one to the next, in size.

#include "common/settings/SettingsStore.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QString>

namespace WriterGenerations {

inline int LineCount(int g) {
    return g % 2 == 0 ? 200 : 4000;
}

inline QByteArray LogHeader(int g) {
    return QByteArray("HEAD ") + QByteArray::number(g) + "\r\n";
}

inline QByteArray LogLines(int g) {
    const QByteArray line = QByteArray::number(g) + "; 25.1; 50.5\r\n";
    return line.repeated(LineCount(g));
}

inline QString Payload(int g) {
    return QString::number(g).repeated(LineCount(g));
}

// The generation's number in the three channels.
inline QColor ColorOf(int g) {
    return QColor(g & 0xFF, (g >> 8) & 0xFF, (g >> 16) & 0xFF);
}

inline QSize BitmapSize(int g) {
    return g % 2 == 0 ? QSize(120, 80) : QSize(400, 300);
}

inline QImage Bitmap(int g) {
    QImage image(BitmapSize(g), QImage::Format_RGB32);
    image.fill(ColorOf(g));
    return image;
}

// The generation whose whole content the file holds; -1 for anything else.
inline int InLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray content = file.readAll();
    const int g = content.mid(5, content.indexOf('\r') - 5).toInt();
    return content == LogHeader(g) + LogLines(g) ? g : -1;
}

inline int InSettings(const QString& path) {
    const QSettings settings(path, QSettings::IniFormat);
    const int g = settings.value(QStringLiteral("generation")).toInt();
    return settings.value(QStringLiteral("payload")).toString() == Payload(g) ? g : -1;
}

inline int InBitmap(const QString& path) {
    const QImage image(path, "bmp");
    if (image.isNull())
        return -1;
    const QColor colour = image.pixelColor(0, 0);
    const int g = colour.red() | colour.green() << 8 | colour.blue() << 16;
    const QImage expected = Bitmap(g);
    return image.convertToFormat(expected.format()) == expected ? g : -1;
}

} // namespace WriterGenerations

#pragma once

#include <QString>

class QImage;

// Writes `image` as a Windows bitmap in place of the file at `path`, which is
// replaced only once the whole bitmap is written; empty when it was, else the
// reason it was not.
QString WriteBitmapFile(const QString& path, const QImage& image);

/*
 * Replaces characters one for one, so length and positions stay; U+2028 and U+2029 are not control
 * characters, hence named.
 */
#include "OneLine.h"

QString OneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

#pragma once

#include <QString>

// The text with line breaks and every other control character turned into
// blanks: what a one-line field, a header or a log line may hold.
QString OneLine(const QString& text);

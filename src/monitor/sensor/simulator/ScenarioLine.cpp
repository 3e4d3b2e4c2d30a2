/*
 * Splits a line in one pass, tracking whether a quote is open and whether a word has begun.
 */
#include "monitor/sensor/simulator/ScenarioLine.h"

#include <utility>

std::optional<QStringList> SplitScenarioLine(QStringView line, QString* error) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool inQuote = false;
    for (const QChar ch : line) {
        if (inQuote) {
            if (ch == u'"')
                inQuote = false;
            else
                word += ch;
        } else if (ch == u'"') {
            inQuote = true;
            // Marks a word even if the quotes hold nothing, so "" yields an empty word instead of
            // none.
            inWord = true;
        } else if (ch == u'#') {
            break;
        } else if (ch.isSpace()) {
            // The exchange also empties word for the next one.
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inQuote) {
        *error = QStringLiteral("unterminated quote");
        return std::nullopt;
    }
    if (inWord)
        words.append(word);
    return words;
}

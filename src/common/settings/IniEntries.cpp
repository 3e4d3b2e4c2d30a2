/*
 * Cuts a settings file into lines, tracks the current section and turns each remaining line into
 * an IniEntry. ReadIniEntries finds the sections, ReadLine splits at the equals sign and
 * ValueReader walks the value byte by byte. A value that breaks a rule does not stop the file: its
 * entry carries the reason in unreadable with an empty text, and the next line is read. A
 * ValueReader serves one value, since its state is not reset.
 */
#include "IniEntries.h"

#include <QList>

#include <optional>

namespace {

// The one-letter escapes of QSettings, by their letter; 0 for any other.
char LetterEscape(char letter) {
    switch (letter) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return letter;
    default:
        return 0;
    }
}

// The base itself stands for no digit, so one comparison also rejects digits too large for the
// base: 8 in base 8 and a letter outside hex both give -1.
int DigitValue(char digit, int base) {
    const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                      : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                      : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                     : base;
    return value < base ? value : -1;
}

// Undoes one value's quotes and escapes as QSettings does: plain bytes are
// UTF-8, a numeric escape (\x hex, \0 octal) is one UTF-16 unit.
class ValueReader {
public:
    explicit ValueReader(QByteArrayView raw)
        : raw_(raw)
        , quoted_(raw.startsWith('"')) {}

    // The text, or why it is not read.
    std::optional<QString> read(QString& why) {
        for (qsizetype at = quoted_ ? 1 : 0; at < raw_.size();) {
            at = step(at);
            if (at < 0) {
                why = why_;
                return std::nullopt;
            }
        }
        if (quoted_ && !closed_) {
            why = QStringLiteral("has a quote that is not closed");
            return std::nullopt;
        }
        flush();
        return text_;
    }

private:
    // Takes what starts at `at`; the position after it, or -1.
    qsizetype step(qsizetype at) {
        const char c = raw_[at];
        if (closed_)
            return fail(QStringLiteral("goes on after its closing quote"));
        if (c == '\\')
            return escape(at + 1);
        if (c == '"') {
            if (!quoted_)
                return fail(QStringLiteral("has a quote inside"));
            closed_ = true;
            return at + 1;
        }
        if (!quoted_ && (c == ',' || c == ';'))
            return fail(QStringLiteral("is a list or ends in a comment, not one value"));
        pending_ += c;
        return at + 1;
    }

    qsizetype escape(qsizetype at) {
        if (at >= raw_.size())
            return fail(QStringLiteral("goes on to the next line"));
        const char letter = raw_[at];
        // 0 can mean no match because no letter here yields NUL; \0 goes on to the octal branch
        // below.
        if (const char plain = LetterEscape(letter)) {
            pending_ += plain;
            return at + 1;
        }
        if (letter == 'x')
            return number(at + 1, 16);
        if (DigitValue(letter, 8) >= 0)
            return number(at, 8);
        return fail(QStringLiteral("has an escape settings never hold"));
    }

    // Digits as QSettings reads them: all that follow, wrapping at 16 bits.
    qsizetype number(qsizetype at, int base) {
        if (at >= raw_.size() || DigitValue(raw_[at], base) < 0)
            return fail(QStringLiteral("has an escape without digits"));
        char16_t unit = 0;
        // \x41B is the one unit 0x41B, not A followed by B, and \x12345 keeps 0x2345.
        for (; at < raw_.size() && DigitValue(raw_[at], base) >= 0; ++at)
            unit = char16_t(unit * base + DigitValue(raw_[at], base));
        // The bytes before the escape go into text_ first, or the unit would land ahead of them.
        flush();
        text_ += QChar(unit);
        return at;
    }

    // Decodes a whole run of bytes at once: a character of two or more UTF-8 bytes would be broken
    // if each byte were decoded alone.
    void flush() {
        text_ += QString::fromUtf8(pending_);
        pending_.clear();
    }

    qsizetype fail(const QString& why) {
        why_ = why;
        return -1;
    }

    QByteArrayView raw_;
    bool quoted_;
    bool closed_ = false;
    QByteArray pending_;
    QString text_;
    QString why_;
};

IniEntry ReadLine(QByteArrayView line, const QString& section) {
    // The first equals sign ends the key, so a=b=c is key a with value b=c.
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {section + QString::fromUtf8(line), QString(),
                QStringLiteral("is a line without a value")};
    IniEntry entry{section + QString::fromUtf8(line.first(equals).trimmed()), QString(), QString()};
    QString why;
    // Trimmed first, because a blank left after the closing quote would make the value unreadable.
    const std::optional<QString> text = ValueReader(line.sliced(equals + 1).trimmed()).read(why);
    if (text)
        entry.text = *text;
    else
        entry.unreadable = why;
    return entry;
}

} // namespace

std::vector<IniEntry> ReadIniEntries(const QByteArray& file) {
    std::vector<IniEntry> entries;
    QString section;
    for (QByteArrayView line : file.split('\n')) {
        // Also drops the CR of a CR LF line end.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = QString::fromUtf8(line.sliced(1, line.size() - 2));
            // Under [General] the key lingua stays lingua; under [a] the key b becomes a/b.
            section = name == QLatin1String("General") ? QString() : name + u'/';
            continue;
        }
        entries.push_back(ReadLine(line, section));
    }
    return entries;
}

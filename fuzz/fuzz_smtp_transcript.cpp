// An SMTP conversation as curl's debug stream shows it: the server's status
// lines, curl's notes and the client's commands, NUL-separated in the input,
// each part led by a byte saying whose it is. The first part is the password.

#include "FuzzSupport.h"
#include "monitor/alarms/mail/OneLine.h"
#include "monitor/alarms/mail/SmtpTranscript.h"

#include <algorithm>

namespace {

constexpr qsizetype LongestLine = 500 + 3;

bool BreaksLine(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

bool IsOneLine(const QString& text) {
    return std::none_of(text.begin(), text.end(), BreaksLine);
}

// A password the alarm dialog's edit takes: no line break. Masks that
// happen to spell it (asterisks, the cut's dots) are left out too.
bool Maskable(const QString& password) {
    return password.size() >= 3 && !password.contains(u'\n') && !password.contains(u'\r') &&
           !password.contains(u'*') && !password.contains(u'.');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool wantsStartTls = (data[0] & 1) != 0;
    QList<QByteArray> parts = Parts(data + 1, size - 1, 64);
    const QString password = QString::fromUtf8(parts.takeFirst());
    const QStringList secrets{password, QString::fromLatin1(password.toUtf8().toBase64())};

    QStringList said;
    SmtpTranscript transcript([&said](const QString& line) { said.append(line); }, secrets,
                              wantsStartTls);
    for (const QByteArray& part : parts) {
        if (part.isEmpty())
            continue;
        const QByteArray text = part.mid(1);
        switch (quint8(part.at(0)) % 4) {
        case 0:
            transcript.serverLines(text);
            break;
        case 1:
            transcript.note(text);
            break;
        case 2:
            transcript.clientLines(text);
            break;
        default:
            transcript.say(QString::fromUtf8(text));
            break;
        }
    }

    said.append(transcript.lastReply());
    for (const QString& line : said) {
        Require(IsOneLine(line), "a status line holds no line break or control character");
        Require(line.size() <= LongestLine, "a status line is cut to its length");
        if (Maskable(password))
            Require(!line.contains(OneLine(password)), "the password never shows");
    }
    for (const QByteArray& part : parts) {
        const QString text = QString::fromUtf8(part);
        const QString line = OneLine(text);
        Require(IsOneLine(line) && line.size() == text.size(),
                "a one-line text keeps every character in its place");
    }
    return 0;
}

// A message of the diagnostic log: outside text such as device names and
// server replies, made into one line.

#include "FuzzSupport.h"
#include "common/log/DiagnosticLog.h"

#include <QTimeZone>

#include <algorithm>

namespace {

// The two separators need naming because Unicode gives them categories of their own. A tab counts
// as breaking too.
bool BreaksLine(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fixed and in UTC, so the stamp compared below is the same on every machine.
    const QDateTime when(QDate(2024, 3, 1), QTime(13, 48, 20), QTimeZone::utc());
    const QString message = QString::fromUtf8(Bytes(data, size));
    const QString line = LogLine(when, QStringLiteral("[57523] "), message);

    const QString start = QStringLiteral("01/03/24 13:48:20\t[57523] ");
    Require(line.startsWith(start), "the line starts with its time stamp and origin");
    Require(line.endsWith(QStringLiteral("\r\n")), "the line ends with CR LF");
    // The two checks above make sure both ends exist before they are cut off.
    const QStringView text = QStringView(line).sliced(start.size()).chopped(2);
    Require(std::none_of(text.begin(), text.end(), BreaksLine),
            "no character of the message breaks the line");
    // Counts UTF-16 units: a control character has to be swapped for exactly one other, not
    // dropped or escaped.
    Require(text.size() == message.size(), "every character of the message is kept");
    return 0;
}

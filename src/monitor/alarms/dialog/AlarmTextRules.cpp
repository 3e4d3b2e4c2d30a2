/*
 * Converts texts for the alarm messages and for the stored memos, each function returning a new
 * text and keeping no state. MemoTextFromStore brings line ends to a plain "\n", and both the
 * length count and the way back to the store start from it, so they accept either form.
 */
#include "AlarmTextRules.h"

#include "monitor/sensor/Reading.h"

#include <QLocale>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QChar LineFeed = QLatin1Char('\n');

} // namespace

QString AlarmDateText(const QDateTime& when) {
    // 5 March 2024 at 7:08:09 gives "05/03/24 07:08:09".
    return QLocale::c().toString(when, QStringLiteral("dd/MM/yy HH:mm:ss"));
}

QString WithPlaceholders(const QString& text, double temperature, double humidity,
                         const QDateTime& when) {
    QString filled = text;
    filled.replace(QStringLiteral("$temp$"), ShortestDecimal(temperature), Qt::CaseInsensitive);
    filled.replace(QStringLiteral("$RH$"), ShortestDecimal(humidity), Qt::CaseInsensitive);
    filled.replace(QStringLiteral("$data$"), AlarmDateText(when), Qt::CaseInsensitive);
    return filled;
}

// Each replacement adds a character, "perché" growing from 6 to 7, so a length has to be taken
// afterwards. Capital accented letters stay as they are.
QString WithoutAccents(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("à"), QStringLiteral("a'"));
    plain.replace(QStringLiteral("è"), QStringLiteral("e'"));
    plain.replace(QStringLiteral("é"), QStringLiteral("e'"));
    plain.replace(QStringLiteral("ì"), QStringLiteral("i'"));
    plain.replace(QStringLiteral("ò"), QStringLiteral("o'"));
    plain.replace(QStringLiteral("ù"), QStringLiteral("u'"));
    return plain;
}

qsizetype SmsLength(const QString& message) {
    const QString lines = MemoTextFromStore(message);
    // "a", a line break and "b" make 3 characters here, plus 1 for the break, so 4.
    return lines.size() + lines.count(LineFeed);
}

QString MemoTextForStore(const QString& memo) {
    // Bringing the text to "\n" first keeps a CR LF already in it from becoming CR CR LF.
    return MemoTextFromStore(memo).replace(LineFeed, CrLf);
}

QString MemoTextFromStore(const QString& stored) {
    QString lines = stored;
    return lines.replace(CrLf, QString(LineFeed));
}

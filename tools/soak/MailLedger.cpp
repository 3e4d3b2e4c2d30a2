/*
 * Pairs e-mails with limit events through the time each body states. expect() files an event under
 * its time and files that time again as text; receive() reads the text out of a body, looks the
 * event up and marks it answered, or lists the e-mail as unexpected. The counts and missing() only
 * read those marks, so they show the state after the last receive().
 */
#include "MailLedger.h"

#include <QRegularExpression>

namespace {

// Has to agree with the digits the pattern below captures, as in 14/12/26 01:30:41.
const QString TimeFormat = QStringLiteral("dd/MM/yy HH:mm:ss");

QString StatedTime(const QString& body) {
    static const QRegularExpression stated(
        QStringLiteral("Data e Ora: (\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d)"));
    return stated.match(body).captured(1);
}

QString KindName(MailLedger::Kind kind) {
    return kind == MailLedger::Kind::Alarm ? QStringLiteral("alarm") : QStringLiteral("return");
}

} // namespace

void MailLedger::expect(const QDateTime& readingAt, Kind kind) {
    events_.insert(readingAt, {kind});
    byText_.insert(readingAt.toString(TimeFormat), readingAt);
}

void MailLedger::receive(const QList<ReceivedMail>& mails) {
    for (const ReceivedMail& mail : mails) {
        const QString stated = StatedTime(mail.body);
        const auto at = byText_.constFind(stated);
        // expect() fills both maps with the same time, so the [] finds an event that exists and
        // adds none. A body without a stated time gives an empty text, and no event is filed under
        // one.
        Event* event = at == byText_.cend() ? nullptr : &events_[*at];
        if (event && !event->answered) {
            event->answered = true;
            continue;
        }
        unexpected_.append(
            QStringLiteral("\"%1\" stating %2")
                .arg(mail.subject, stated.isEmpty() ? QStringLiteral("no time") : stated));
    }
}

int MailLedger::expected(Kind kind) const {
    int count = 0;
    for (const Event& event : events_)
        count += event.kind == kind ? 1 : 0;
    return count;
}

int MailLedger::received(Kind kind) const {
    int count = 0;
    for (const Event& event : events_)
        count += event.kind == kind && event.answered ? 1 : 0;
    return count;
}

QStringList MailLedger::missing() const {
    QStringList missing;
    for (auto event = events_.cbegin(); event != events_.cend(); ++event) {
        if (!event->answered)
            missing.append(KindName(event->kind) + QStringLiteral(" of ") +
                           event.key().toString(TimeFormat));
    }
    return missing;
}

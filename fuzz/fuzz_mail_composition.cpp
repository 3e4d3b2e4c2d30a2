// The alarm e-mail composed from what the user typed: sender, recipients,
// subject and body, NUL-separated in the input.

#include "FuzzSupport.h"
#include "monitor/alarms/mail/MailComposition.h"
#include "monitor/alarms/mail/MailError.h"
#include "monitor/alarms/mail/MailJob.h"
#include "monitor/alarms/mail/MailLibraries.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {

bool IsControl(char c) {
    // Without the cast a signed char would make 0xC3, the start of a UTF-8 letter, negative and so
    // less than 0x20.
    return quint8(c) < 0x20 || quint8(c) == 0x7F;
}

// Every line break is CR LF and every byte is 7-bit.
bool IsSmtpClean(const QByteArray& message) {
    for (qsizetype i = 0; i < message.size(); ++i) {
        const char c = message.at(i);
        if (quint8(c) >= 0x80 || c == '\0')
            return false;
        // The size test comes first, so a CR as the last byte is refused without reading past the
        // end.
        if (c == '\r' && (i + 1 == message.size() || message.at(i + 1) != '\n'))
            return false;
        // The reverse case: an LF with no CR before it, including one at the very start.
        if (c == '\n' && (i == 0 || message.at(i - 1) != '\r'))
            return false;
    }
    return true;
}

// The header fields the message is made of: typed text must never add one.
bool HasOnlyOwnHeaders(const QByteArray& message) {
    static const QSet<QByteArray> own{
        "from",       "to",           "subject",      "date",
        "message-id", "mime-version", "content-type", "content-transfer-encoding"};
    // The headers end at the first empty line; a message without one is refused.
    const qsizetype end = message.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    QSet<QByteArray> seen;
    for (const QByteArray& line : message.left(end).split('\n')) {
        // A line starting with white space continues the field above it and has no name of its
        // own.
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue;
        // With no colon the length is -1, which gives an empty name, and the set does not hold
        // that.
        const QByteArray name = line.left(line.indexOf(':')).toLower();
        // A second Subject fails just as an unknown field does.
        if (!own.contains(name) || seen.contains(name))
            return false;
        seen.insert(name);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitMailLibraries();
    const QList<QByteArray> parts = Parts(data, size, 4);
    MailJob job;
    job.sender = QString::fromUtf8(parts[0]);
    job.recipients = QString::fromUtf8(parts[1]);
    job.subject = QString::fromUtf8(parts[2]);
    job.body = QString::fromUtf8(parts[3]);
    const QDateTime date(QDate(2024, 3, 1), QTime(13, 48, 20), QTimeZone(3600));

    ComposedMail mail;
    try {
        mail = ComposeMail(job, date);
    } catch (const MailError&) {
        // Refusing the input is a valid outcome; an exception of another type is not caught here
        // and ends the run.
        return 0;
    }
    Require(!mail.envelopeRecipients.isEmpty(), "a message has a recipient");
    for (const QByteArray& address : mail.envelopeRecipients + QList{mail.envelopeSender})
        Require(std::none_of(address.begin(), address.end(), IsControl),
                "no envelope address carries a control character");
    Require(IsSmtpClean(mail.message), "the message is 7-bit with CR LF line ends");
    Require(HasOnlyOwnHeaders(mail.message), "typed text adds no header field");
    return 0;
}

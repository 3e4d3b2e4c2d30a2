#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

struct MailJob;

// One message ready for the SMTP conversation.
struct ComposedMail {
    // The bare address for MAIL FROM; empty for the null path <>.
    QByteArray envelopeSender;
    // One bare address per RCPT TO, in the order typed.
    QList<QByteArray> envelopeRecipients;
    // The whole message: From (when there is a sender), To, Subject (RFC 2047
    // when not plain ASCII), Date, Message-Id and a UTF-8 text/plain body in
    // quoted-printable; CR LF line ends, 7-bit clean.
    QByteArray message;
};

// Builds the message of a job, dated `date` (its offset from UTC is kept).
// Line breaks typed into the sender or subject become blanks, so they cannot
// add headers. Needs InitMailLibraries. Throws MailError when there is no
// recipient or the sender names no address.
ComposedMail ComposeMail(const MailJob& job, const QDateTime& date);

#pragma once

#include <QByteArray>
#include <QString>

// What the reply box shows for an answer of the gateway, or for its absence.
// The program itself never reads a reply; the user does.
struct SmsReplyPage {
    bool html = false;
    QString text;
};

namespace SmsReply {

// Only the start of a reply is kept: a gateway's page is short, and a reply
// that is not must not fill the memory.
inline constexpr qsizetype MaxShownBytes = 64 * 1024;

// The body as the gateway sent it: a web page as a page, anything else as
// text, decoded by the charset it names (UTF-8 when it names none or one
// unknown here).
SmsReplyPage Page(const QByteArray& contentType, const QByteArray& body);

// An HTTP error: a heading line such as "HTTP 500 Internal Server Error",
// then the body the server sent with it.
SmsReplyPage HttpErrorPage(int status, const QString& reason, const QByteArray& contentType,
                           const QByteArray& body);

// No answer at all: the reason, as plain text.
SmsReplyPage TransportErrorPage(const QString& reason);

} // namespace SmsReply

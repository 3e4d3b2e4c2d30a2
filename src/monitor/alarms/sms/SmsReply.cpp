/*
 * Turns a gateway reply, or a failure, into text plus a flag telling whether it is HTML. Page
 * takes the flag from the content type and decodes the body; HttpErrorPage builds on Page and puts
 * the status first. No state is kept between calls.
 */
#include "SmsReply.h"

#include <QList>
#include <QStringDecoder>

namespace SmsReply {

namespace {

QByteArray MimeType(const QByteArray& contentType) {
    const qsizetype end = contentType.indexOf(';');
    return contentType.left(end < 0 ? contentType.size() : end).trimmed().toLower();
}

// The name matches in any case and quotes are dropped: `text/html; Charset="UTF-8"` gives `UTF-8`.
QByteArray Charset(const QByteArray& contentType) {
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            return trimmed.mid(8).trimmed().replace('"', QByteArray());
    }
    return {};
}

QString Decode(const QByteArray& contentType, const QByteArray& body, bool html) {
    // A charset Qt does not know leaves the decoder invalid; HTML may then declare its own
    // encoding, and UTF-8 is the last resort.
    QStringDecoder decoder(Charset(contentType).constData());
    if (decoder.isValid())
        return decoder.decode(body);
    if (html) {
        if (const auto encoding = QStringConverter::encodingForHtml(body))
            return QStringDecoder(*encoding).decode(body);
    }
    return QString::fromUtf8(body);
}

bool IsHtml(const QByteArray& contentType) {
    const QByteArray mime = MimeType(contentType);
    return mime == "text/html" || mime == "application/xhtml+xml";
}

} // namespace

SmsReplyPage Page(const QByteArray& contentType, const QByteArray& body) {
    const bool html = IsHtml(contentType);
    return {html, Decode(contentType, body.left(MaxShownBytes), html)};
}

SmsReplyPage HttpErrorPage(int status, const QString& reason, const QByteArray& contentType,
                           const QByteArray& body) {
    // Trimming covers an empty reason: 404 gives "HTTP 404".
    const QString heading =
        QStringLiteral("HTTP %1 %2").arg(QString::number(status), reason).trimmed();
    SmsReplyPage page = Page(contentType, body);
    // The reason becomes markup here, so it is escaped.
    if (page.html)
        page.text = QStringLiteral("<p>%1</p>").arg(heading.toHtmlEscaped()) + page.text;
    else
        page.text = page.text.isEmpty() ? heading : heading + QLatin1Char('\n') + page.text;
    return page;
}

// Flagged as plain text, so markup in the reason shows literally.
SmsReplyPage TransportErrorPage(const QString& reason) {
    return {false, reason};
}

} // namespace SmsReply

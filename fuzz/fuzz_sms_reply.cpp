// A reply of the SMS gateway, shown to the user: the input holds the status
// code (two bytes), then the Content-Type, the reason phrase and the body,
// NUL-separated.

#include "FuzzSupport.h"
#include "monitor/alarms/sms/SmsReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int status = (data[0] << 8) | data[1];
    const QList<QByteArray> parts = Parts(data + 2, size - 2, 3);
    const QByteArray& contentType = parts[0];
    const QString reason = QString::fromUtf8(parts[1]);
    const QByteArray& body = parts[2];

    const SmsReplyPage page = SmsReply::Page(contentType, body);
    Require(page.text.size() <= SmsReply::MaxShownBytes, "only the reply's start is shown");

    const SmsReplyPage error = SmsReply::HttpErrorPage(status, reason, contentType, body);
    Require(error.html == page.html, "an error page is shown as its body would be");
    const QString heading =
        QStringLiteral("HTTP %1 %2").arg(QString::number(status), reason).trimmed();
    if (error.html) {
        const qsizetype headingEnd = error.text.indexOf(QStringLiteral("</p>"));
        Require(error.text.startsWith(QStringLiteral("<p>")) && headingEnd > 0,
                "an HTML error page starts with its heading paragraph");
        Require(!error.text.mid(3, headingEnd - 3).contains(u'<'),
                "the reason phrase adds no markup");
    } else {
        Require(error.text.startsWith(heading), "a text error page starts with its heading");
    }
    return 0;
}

// The number and the sender typed for an SMS, through the checks before the
// gateway and into the request address. The input holds the number, the
// sender and the message text, NUL-separated.

#include "FuzzSupport.h"
#include "monitor/alarms/sms/SmsGateway.h"
#include "monitor/alarms/sms/SmsRules.h"

#include <QUrlQuery>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = Parts(data, size, 3);
    const QString number = QString::fromUtf8(parts[0]);
    const QString sender = QString::fromUtf8(parts[1]);
    const QString text = QString::fromUtf8(parts[2]);

    const QString gsm = TogliPiu(number);
    if (number.startsWith(u'+'))
        Require(!gsm.contains(u'+') && gsm.size() == number.size() - number.count(u'+'),
                "an international number loses every plus and nothing else");
    else
        Require(gsm == number, "any other number is kept as typed");
    if (SoloCifre(gsm) && MittenteValido(sender))
        Require(sender.size() <= 14, "no sender is longer than a phone shows");

    const QByteArray encoded = SmsGateway::EncodeValue(text);
    Require(QByteArray::fromPercentEncoding(encoded) == text.toUtf8(),
            "an encoded value decodes to its UTF-8 bytes");
    const QUrl request =
        SmsGateway::SendRequest(QStringLiteral("https://sms.example/"), QStringLiteral("user"),
                                QStringLiteral("secret"), gsm, text, sender);
    const QUrlQuery query(request);
    Require(query.queryItems().size() == 5, "no value ends its key or starts another");
    Require(query.queryItemValue(QStringLiteral("SMSText"), QUrl::FullyDecoded) == text,
            "the message text arrives as typed");
    Require(query.queryItemValue(QStringLiteral("GSM"), QUrl::FullyDecoded) == gsm,
            "the number arrives as checked");
    Require(query.queryItemValue(QStringLiteral("sender"), QUrl::FullyDecoded) == sender,
            "the sender arrives as typed");
    return 0;
}

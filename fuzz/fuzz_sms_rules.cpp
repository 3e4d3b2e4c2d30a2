// The number and the sender typed for an SMS, through the checks before the
// gateway and into the request address. The input holds the number, the
// sender and the message text, NUL-separated.

#include "FuzzSupport.h"
#include "monitor/alarms/sms/SmsGateway.h"
#include "monitor/alarms/sms/SmsRules.h"

#include <QHash>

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
    // The bytes as the gateway takes them apart: Qt's own decoding would
    // alter noncharacters such as U+FFFF, which the request keeps.
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray& item : request.query(QUrl::FullyEncoded).toLatin1().split('&')) {
        const qsizetype equals = item.indexOf('=');
        values.insert(item.left(equals), QByteArray::fromPercentEncoding(item.mid(equals + 1)));
    }
    Require(values.size() == 5, "no value ends its key or starts another");
    Require(values.value("SMSText") == text.toUtf8(), "the message text arrives as typed");
    Require(values.value("GSM") == gsm.toUtf8(), "the number arrives as checked");
    Require(values.value("sender") == sender.toUtf8(), "the sender arrives as typed");
    return 0;
}

#include "SmsGateway.h"

namespace SmsGateway {

namespace {

// The base as the address bytes the request starts with. A host written in
// another script than Latin becomes its ASCII form here.
QByteArray EncodedBase(const QString& base) {
    return QUrl(BaseAddress(base)).toEncoded();
}

// Strict parsing keeps the address exactly as built: the values' escapes
// stay escapes. A base that is no address gives an invalid URL, which is
// never sent.
QUrl Parse(const QByteArray& encoded) {
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace

QString BaseAddress(const QString& setting) {
    QString base = setting.trimmed();
    if (base.isEmpty())
        return QString::fromLatin1(DefaultServer);
    if (!base.endsWith(QLatin1Char('/')))
        base.append(QLatin1Char('/'));
    return base;
}

QByteArray EncodeValue(const QString& value) {
    // Qt keeps exactly the unreserved characters of RFC 3986 unless told
    // otherwise, and writes upper-case hexadecimal digits.
    return QUrl::toPercentEncoding(value);
}

QUrl SendRequest(const QString& base, const QString& user, const QString& password,
                 const QString& number, const QString& text, const QString& sender) {
    return Parse(EncodedBase(base) + "api/sendsms/plain?user=" + EncodeValue(user) +
                 "&password=" + EncodeValue(password) + "&GSM=" + EncodeValue(number) +
                 "&SMSText=" + EncodeValue(text) + "&sender=" + EncodeValue(sender));
}

QUrl CreditRequest(const QString& base, const QString& user, const QString& password) {
    return Parse(EncodedBase(base) + "api/command?username=" + EncodeValue(user) +
                 "&password=" + EncodeValue(password) + "&cmd=CREDITS");
}

} // namespace SmsGateway

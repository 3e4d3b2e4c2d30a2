#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The addresses of the SMS gateway's two requests. Every value travels as a
// query component of its own: its UTF-8 bytes percent-encoded, so that no
// character of a value can end it or start another key.
namespace SmsGateway {

// Where the gateway answers when the settings name no other place.
inline constexpr char DefaultServer[] = "https://sms.norvane.example/";

// The settings value made into a base address: the request paths follow a
// closing "/", which is added when missing; an empty value is the default.
QString BaseAddress(const QString& setting);

// Letters, digits, "-", ".", "_" and "~" as they are; every other byte as
// "%" and two upper-case hexadecimal digits.
QByteArray EncodeValue(const QString& value);

// base "api/sendsms/plain?user=...&password=...&GSM=...&SMSText=...&sender=..."
QUrl SendRequest(const QString& base, const QString& user, const QString& password,
                 const QString& number, const QString& text, const QString& sender);

// base "api/command?username=...&password=...&cmd=CREDITS"
QUrl CreditRequest(const QString& base, const QString& user, const QString& password);

} // namespace SmsGateway

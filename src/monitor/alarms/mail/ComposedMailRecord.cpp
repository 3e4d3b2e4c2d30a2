/*
 * Turns a composed e-mail into a JSON record and back, checking the record on the way back so that
 * a damaged one gives nothing instead of a partial message.
 */
#include "ComposedMailRecord.h"

#include <QJsonArray>

#include <algorithm>

namespace {

const QString Sender = QStringLiteral("envelope_sender");
const QString Recipients = QStringLiteral("envelope_recipients");
const QString Message = QStringLiteral("message");

// A control character would end the SMTP command it stands in.
bool PlainAddress(const QByteArray& address) {
    // The cast matters where char is signed: a UTF-8 byte above 0x7f would otherwise be negative
    // and count as a control character.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

} // namespace

QJsonObject RecordOf(const ComposedMail& mail) {
    QJsonArray recipients;
    for (const QByteArray& recipient : mail.envelopeRecipients)
        recipients.append(QString::fromUtf8(recipient));
    return {{Sender, QString::fromUtf8(mail.envelopeSender)},
            {Recipients, recipients},
            {Message, QString::fromLatin1(mail.message.toBase64())}};
}

std::optional<ComposedMail> ComposedMailFrom(const QJsonObject& record) {
    ComposedMail mail;
    mail.envelopeSender = record.value(Sender).toString().toUtf8();
    for (const QJsonValue& recipient : record.value(Recipients).toArray())
        mail.envelopeRecipients.append(recipient.toString().toUtf8());
    // Aborting on errors makes a damaged text fail the check below; Qt's default would skip the
    // bad characters and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(record.value(Message).toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    mail.message = decoded.decoded;
    // all_of is true for an empty list, so a record without recipients needs the separate isEmpty
    // test below.
    const bool plain =
        PlainAddress(mail.envelopeSender) &&
        std::all_of(mail.envelopeRecipients.begin(), mail.envelopeRecipients.end(),
                    [](const QByteArray& a) { return !a.isEmpty() && PlainAddress(a); });
    if (!decoded || mail.message.isEmpty() || mail.envelopeRecipients.isEmpty() || !plain)
        return std::nullopt;
    return mail;
}

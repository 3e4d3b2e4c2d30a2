/*
 * Builds the complete message text and its SMTP envelope from a job. ComposeMail creates one GMime
 * message and passes it through the setters, each filling one part, and serialises it last. Sender
 * and recipients are parsed once each, and the same parsed mailboxes supply both the headers and
 * the envelope, so the two agree. The sender comes before the Message-Id, which takes its domain
 * from the envelope sender. Bad addresses leave through MailError, while smart pointers release
 * the GLib and GMime objects.
 */
#include "MailComposition.h"

#include "GMimeAddresses.h"
#include "GObjectPtr.h"
#include "MailError.h"
#include "MailJob.h"
#include "OneLine.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <gmime/gmime.h>

#include <algorithm>

namespace {

struct GDateTimeUnref {
    void operator()(GDateTime* date) const { g_date_time_unref(date); }
};
struct GTimeZoneUnref {
    void operator()(GTimeZone* zone) const { g_time_zone_unref(zone); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
struct FormatOptionsFree {
    void operator()(GMimeFormatOptions* options) const { g_mime_format_options_free(options); }
};

// Searches depth first, so a mailbox inside a group counts at the group's position. Entries with
// an empty address are passed over; null means that none is left. The result is borrowed from the
// list and is valid only while something holds a reference to it.
InternetAddress* FirstMailbox(InternetAddressList* list) {
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            if (*internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)))
                return address;
            continue;
        }
        InternetAddressList* members =
            internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address));
        if (InternetAddress* member = FirstMailbox(members))
            return member;
    }
    return nullptr;
}

// Without SMTPUTF8 an address travels in ASCII only: an international domain
// name has its ASCII form by now, but a local part has none, and neither has
// a domain that is no valid international name.
void RequireAscii(const QByteArray& address) {
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would never
    // compare as greater or equal.
    if (std::any_of(address.cbegin(), address.cend(), [](char c) { return quint8(c) >= 0x80; }))
        throw MailError("The address is not ASCII and cannot be sent: " + address.toStdString());
}

// Puts the sender into From and returns the envelope sender.
QByteArray SetSender(GMimeMessage* message, const QString& sender) {
    // A blank sender is allowed: no From header is added and the empty result stands for the null
    // path. Text that is present but names no mailbox is an error instead.
    if (sender.trimmed().isEmpty())
        return {};
    const GObjectPtr<InternetAddressList> parsed = ParseAddressList(sender);
    InternetAddress* mailbox = FirstMailbox(parsed.get());
    if (!mailbox)
        throw MailError("The sender address is not valid: " + OneLine(sender).toStdString());
    const QByteArray address =
        internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(mailbox));
    RequireAscii(address);
    // The message's list takes its own reference, so the mailbox outlives `parsed`. Further
    // mailboxes typed as sender are ignored.
    internet_address_list_add(g_mime_message_get_from(message), mailbox);
    return address;
}

// Puts the recipients into To and returns their addr-specs.
QList<QByteArray> SetRecipients(GMimeMessage* message, const QString& recipients) {
    const GObjectPtr<InternetAddressList> parsed = ParseAddressList(recipients);
    QList<QByteArray> addresses = MailboxAddresses(parsed.get());
    if (addresses.isEmpty())
        throw MailError("No recipient address");
    // All addresses are checked before To is touched; one that is not ASCII stops the whole
    // message, not just its own delivery.
    for (const QByteArray& address : addresses)
        RequireAscii(address);
    internet_address_list_append(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO),
                                 parsed.get());
    return addresses;
}

// The instant is built in UTC and then moved to the offset of `date`, which changes the clock
// reading but not the moment: 10:00 UTC with an offset of 3600 seconds is written as 11:00 +0100.
void SetDate(GMimeMessage* message, const QDateTime& date) {
    const std::unique_ptr<GTimeZone, GTimeZoneUnref> zone(
        g_time_zone_new_offset(date.offsetFromUtc()));
    const std::unique_ptr<GDateTime, GDateTimeUnref> utc(
        g_date_time_new_from_unix_utc(date.toSecsSinceEpoch()));
    const std::unique_ptr<GDateTime, GDateTimeUnref> local(
        g_date_time_to_timezone(utc.get(), zone.get()));
    g_mime_message_set_date(message, local.get());
}

// The domain part of the Message-Id: the sender's domain, else this
// machine's name; GMime is never left to look the name up itself.
QByteArray MessageIdDomain(const QByteArray& envelopeSender) {
    static const QRegularExpression plainDomain(QStringLiteral("^[A-Za-z0-9.-]+$"));
    const QString senderDomain =
        QString::fromUtf8(envelopeSender.mid(envelopeSender.lastIndexOf('@') + 1));
    if (envelopeSender.contains('@') && plainDomain.match(senderDomain).hasMatch())
        return senderDomain.toLatin1();
    const QString host = QSysInfo::machineHostName();
    if (plainDomain.match(host).hasMatch())
        return host.toLatin1();
    return "localhost";
}

void SetMessageId(GMimeMessage* message, const QByteArray& envelopeSender) {
    const std::unique_ptr<char, GFree> id(
        g_mime_utils_generate_message_id(MessageIdDomain(envelopeSender).constData()));
    g_mime_message_set_message_id(message, id.get());
}

void SetBody(GMimeMessage* message, const QString& body) {
    QString text = body;
    // CR LF is replaced first; taking lone CRs first would turn each CR LF into two line ends.
    // Written later puts CR LF back everywhere.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QByteArray utf8 = text.toUtf8();
    const GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(utf8.constData(), utf8.size()));
    // DEFAULT says that the stream holds plain, unencoded bytes. The quoted-printable encoding set
    // below is applied when the message is written.
    const GObjectPtr<GMimeDataWrapper> content(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    const GObjectPtr<GMimeTextPart> part(g_mime_text_part_new_with_subtype("plain"));
    g_mime_part_set_content(GMIME_PART(part.get()), content.get());
    // The content is set as raw bytes, so GMime is told their character set here.
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "charset", "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(part.get()),
                                     GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    g_mime_message_set_mime_part(message, GMIME_OBJECT(part.get()));
}

QByteArray Written(GMimeMessage* message) {
    const std::unique_ptr<GMimeFormatOptions, FormatOptionsFree> options(
        g_mime_format_options_new());
    // SMTP needs CR LF line ends; this applies them to headers and body alike, whatever the
    // platform.
    g_mime_format_options_set_newline_format(options.get(), GMIME_NEWLINE_FORMAT_DOS);
    const GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message), options.get(), stream.get());
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    // The byte array belongs to the stream, so the bytes are copied before the stream is released
    // on return.
    return QByteArray(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

} // namespace

ComposedMail ComposeMail(const MailJob& job, const QDateTime& date) {
    const GObjectPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    ComposedMail mail;
    mail.envelopeSender = SetSender(message.get(), job.sender);
    mail.envelopeRecipients = SetRecipients(message.get(), job.recipients);
    // OneLine keeps a typed line break from ending the Subject header early; GMime then encodes
    // the text as UTF-8 where it is not ASCII.
    g_mime_message_set_subject(message.get(), OneLine(job.subject).toUtf8().constData(), "utf-8");
    SetDate(message.get(), date);
    SetMessageId(message.get(), mail.envelopeSender);
    SetBody(message.get(), job.body);
    mail.message = Written(message.get());
    return mail;
}

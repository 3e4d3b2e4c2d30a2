/*
 * Turns typed address text into a GMime list and, from that, into bare addresses in the order
 * typed. Line breaks become commas first, remaining control characters become blanks next, then a
 * scanner that remembers its position in quotes, comments and brackets rewrites separating
 * semicolons, and GMime parses the result. A recursive walk then collects the mailboxes, groups
 * included.
 */
#include "MailAddresses.h"

#include "GMimeAddresses.h"
#include "OneLine.h"

namespace {

// Where a character of an address list stands, as far as ";" is concerned.
class SeparatorScanner {
public:
    // Whether c, seen at the current position, separates two entries.
    bool separates(QChar c) {
        // The character after a backslash is consumed unread, so an escaped quote or parenthesis
        // cannot end the string or comment it stands in.
        if (escaped_) {
            escaped_ = false;
            return false;
        }
        if (c == u'\\' && (quoted_ || commentDepth_ > 0)) {
            escaped_ = true;
            return false;
        }
        if (quoted_) {
            quoted_ = c != u'"';
            return false;
        }
        if (commentDepth_ > 0) {
            // Comments nest.
            if (c == u'(')
                ++commentDepth_;
            else if (c == u')')
                --commentDepth_;
            return false;
        }
        return outside(c);
    }

private:
    bool outside(QChar c) {
        if (c == u'"')
            quoted_ = true;
        else if (c == u'(')
            commentDepth_ = 1;
        else if (c == u'<')
            inAngle_ = true;
        else if (c == u'>')
            inAngle_ = false;
        else if (c == u'[')
            inLiteral_ = true;
        else if (c == u']')
            inLiteral_ = false;
        return c == u';' && !inAngle_ && !inLiteral_;
    }

    bool escaped_ = false;
    bool quoted_ = false;
    int commentDepth_ = 0;
    bool inAngle_ = false;
    bool inLiteral_ = false;
};

void AppendMailboxes(InternetAddressList* list, QList<QByteArray>& addresses) {
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            AppendMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)),
                            addresses);
            continue;
        }
        const QByteArray addrSpec(
            internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(address)));
        // A mailbox without an address would otherwise become an empty recipient.
        if (!addrSpec.isEmpty())
            addresses.append(addrSpec);
    }
}

// The text with every ";" between entries read as ",".
QString WithCommaSeparators(const QString& addressList) {
    QString text = addressList;
    SeparatorScanner scanner;
    for (QChar& c : text) {
        if (scanner.separates(c))
            c = u',';
    }
    return text;
}

} // namespace

GObjectPtr<InternetAddressList> ParseAddressList(const QString& addressList) {
    // A pasted list may have one address a line.
    QString oneLine = addressList;
    // Must come before OneLine, which would turn the breaks into blanks and run two entries
    // together. CR LF yields two commas, hence an empty entry, which is ignored.
    oneLine.replace(u'\r', u',').replace(u'\n', u',');
    const QByteArray text = WithCommaSeparators(OneLine(oneLine)).toUtf8();
    InternetAddressList* list = internet_address_list_parse(nullptr, text.constData());
    // The parser returns null when it finds no address; an empty list in its place spares callers
    // a null check.
    return GObjectPtr<InternetAddressList>(list ? list : internet_address_list_new());
}

QList<QByteArray> MailboxAddresses(InternetAddressList* list) {
    QList<QByteArray> addresses;
    AppendMailboxes(list, addresses);
    return addresses;
}

QList<QByteArray> RecipientAddresses(const QString& addressList) {
    return MailboxAddresses(ParseAddressList(addressList).get());
}

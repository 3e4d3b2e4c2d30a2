/*
 * Splits the text at its last colon, checks the port, strips IPv6 brackets and lets QHostAddress
 * parse the host. No result with an empty `error` means blank text.
 */
#include "ListenAddress.h"

std::optional<ListenAddress> ParseListenAddress(const QString& text, QString* error) {
    const QString trimmed = text.trimmed();
    error->clear();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The last colon, because an IPv6 host holds colons itself: "[::1]:9478" splits into "[::1]"
    // and 9478.
    const qsizetype colon = trimmed.lastIndexOf(u':');
    QString host = trimmed.left(colon);
    bool numeric = false;
    // Without a colon, or with nothing before it, `numeric` stays false, so "9478" and ":9478" are
    // refused below.
    const uint port = colon > 0 ? trimmed.mid(colon + 1).toUInt(&numeric) : 0;
    if (!numeric || port > 65535) {
        *error = QStringLiteral("no port from 0 to 65535 after the last \":\" in \"%1\"").arg(text);
        return std::nullopt;
    }
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    const QHostAddress address = host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
                                     ? QHostAddress(QHostAddress::LocalHost)
                                     : QHostAddress(host);
    if (address.isNull()) {
        *error = QStringLiteral("\"%1\" is not an address of this machine").arg(host);
        return std::nullopt;
    }
    return ListenAddress{address, quint16(port)};
}

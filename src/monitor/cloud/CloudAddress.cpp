#include "CloudAddress.h"

#include <QByteArray>

#include <initializer_list>
#include <utility>

namespace {

// The reference server of tests/fixtures/cloud, as a user starts it.
constexpr char DefaultBase[] = "http://127.0.0.1:8470/";

using Query = std::initializer_list<std::pair<const char*, QString>>;

// Qt keeps exactly the unreserved characters of RFC 3986 as they are.
QUrl Address(const QString& base, const char* path, Query query) {
    QByteArray encoded = base.toUtf8() + path;
    char separator = '?';
    for (const auto& [key, value] : query) {
        encoded += separator;
        encoded += key;
        encoded += '=';
        encoded += QUrl::toPercentEncoding(value);
        separator = '&';
    }
    // Strict parsing keeps the escapes as built; a base that is no address
    // gives an invalid URL, which is never requested.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QString Shortest(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace

QString CloudBase(const QString& setting) {
    QString base = setting.trimmed();
    if (base.isEmpty())
        return QString::fromLatin1(DefaultBase);
    if (!base.endsWith(u'/'))
        base.append(u'/');
    return base;
}

QUrl LoginUrl(const QString& base, const QString& user, const QString& password) {
    return Address(base, "api/v1/user.php",
                   {{"user", user}, {"pass", password}, {"slist", QStringLiteral("1")}});
}

QUrl CheckUrl(const QString& base, const QString& user, const QString& sens) {
    return Address(base, "api/v1/put.php",
                   {{"user", user},
                    {"sens", sens},
                    {"t", QStringLiteral("0")},
                    {"u", QStringLiteral("0")},
                    {"check", QStringLiteral("1")}});
}

QUrl UploadUrl(const QString& base, const ReadingValues& values, double tlmax, double tlmin) {
    return Address(base, "api/v1/put.php",
                   {{"user", values.user},
                    {"sens", values.sens},
                    {"t", values.t},
                    {"u", values.u},
                    {"tlmax", Shortest(tlmax)},
                    {"tlmin", Shortest(tlmin)}});
}

QUrl PushUrl(const QString& base, const ReadingValues& values) {
    return Address(
        base, "api/v1/send_push.php",
        {{"user", values.user}, {"sens", values.sens}, {"t", values.t}, {"u", values.u}});
}

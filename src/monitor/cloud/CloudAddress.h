#pragma once

#include <QString>
#include <QUrl>

// The addresses of the cloud account's requests: the server's base address
// followed by a path and a query whose values are percent-encoded, so that
// no value (a password with "&" or "=") can change the query's shape.

// The base address to use for a settings value: trimmed, ending with "/";
// the reference server on loopback when the value is empty.
QString CloudBase(const QString& setting);

// The values of an upload and of a push request, as they are sent.
struct ReadingValues {
    QString user;
    QString sens;
    QString t;
    QString u;
};

QUrl LoginUrl(const QString& base, const QString& user, const QString& password);
QUrl CheckUrl(const QString& base, const QString& user, const QString& sens);
// The limits in their shortest decimal form: "35", "10.5".
QUrl UploadUrl(const QString& base, const ReadingValues& values, double tlmax, double tlmin);
QUrl PushUrl(const QString& base, const ReadingValues& values);

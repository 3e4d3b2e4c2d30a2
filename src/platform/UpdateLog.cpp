#include "UpdateLog.h"

#include "Clock.h"

#include <QFile>

UpdateLog::UpdateLog(QString path, const Clock& clock)
    : path_(std::move(path))
    , clock_(clock) {}

void UpdateLog::write(const QString& event) const {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString stamp = clock_.now().toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
    // A reason taken from the network may hold a line break of its own.
    QString line = event;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    file.write((stamp + QLatin1Char(' ') + line + QStringLiteral("\r\n")).toUtf8());
}

QString UpdateLog::address(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

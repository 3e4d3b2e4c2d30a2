#pragma once

#include <QString>
#include <QUrl>

class Clock;

// The update log: one line per step of a check or a download, each with its
// date and time, CR LF ended, UTF-8. Writing it is best effort: an update
// never waits for, or fails because of, its log line.
class UpdateLog {
public:
    UpdateLog(QString path, const Clock& clock);

    void write(const QString& event) const;

    // An address as the log shows it: without a user name, password or
    // query, which may hold credentials.
    static QString address(const QUrl& url);

private:
    QString path_;
    const Clock& clock_;
};

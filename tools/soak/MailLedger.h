#pragma once

#include "LocalSmtpServer.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

// The alarm and return e-mails that the played readings call for, against
// those the SMTP server received. Alarm and return e-mails share their text;
// each states the time of the reading that sent it ("Data e Ora: ..."),
// which tells which limit event it answers.
class MailLedger {
public:
    enum class Kind { Alarm, Return };

    void expect(const QDateTime& readingAt, Kind kind);
    void receive(const QList<ReceivedMail>& mails);

    int expected(Kind kind) const;
    // Only e-mails that answer an expected event, each once.
    int received(Kind kind) const;
    // "alarm of 14/12/26 01:30:41", oldest first.
    QStringList missing() const;
    // E-mails that answer no event, or one already answered.
    const QStringList& unexpected() const { return unexpected_; }
    bool balanced() const { return missing().isEmpty() && unexpected_.isEmpty(); }

private:
    struct Event {
        Kind kind = Kind::Alarm;
        bool answered = false;
    };

    // In the readings' order; the e-mails name the time in text.
    QMap<QDateTime, Event> events_;
    QMap<QString, QDateTime> byText_;
    QStringList unexpected_;
};

#pragma once

#include "MailJob.h"
#include "SmtpSender.h"
#include "common/delivery/PendingDelivery.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>

class Clock;
struct Lettura;
struct AlarmStrings;

// Starts the alarm, return, regular and test e-mails one at a time: a request
// made while a send runs waits for it and then goes out, so two sends never
// overlap. Progress goes to the alarm dialog's status box and the log. An
// e-mail whose send failed in a way that may pass waits in the outbox and is
// sent again, as it was composed, with a growing pause.
class EmailDispatch : public QObject {
    Q_OBJECT

public:
    // Where a send shows its progress.
    struct StatusView {
        std::function<void()> clear;
        std::function<void(const QString& line)> append;
        std::function<void(bool ok)> finished;
    };

    // prepare gives the job to send now, or nothing when the e-mail cannot
    // be prepared (it has said why). A retry takes only the server, its
    // login and TLS from it.
    EmailDispatch(std::function<std::optional<MailJob>()> prepare, StatusView view,
                  const Lettura& lettura, const AlarmStrings& strings, const Clock& clock,
                  Outbox outbox, QObject* parent = nullptr);

    // An e-mail of the program's own, in place of the dialog's subject and
    // text, or in place of its subject and ahead of its text.
    struct MailText {
        enum Body { ReplacesDialogText, DialogTextFollows };
        QString subject;
        QString body;
        Body use = ReplacesDialogText;
    };

    // False when the e-mail could not be prepared; a request that has to
    // wait for the running send counts as on its way.
    bool AvviaInvioEmail(std::optional<MailText> text = std::nullopt);
    bool EmailInCorso() const { return running_.has_value(); }

    PendingDelivery& pending() { return pending_; }

Q_SIGNALS:
    // Every send, whatever its outcome, ends with this.
    void sendEnded(bool ok);

private:
    // A new e-mail, perhaps with its own text, or the retry of the waiting
    // one with whom to tell.
    struct Request {
        std::optional<ComposedMail> mail;
        PendingDelivery::Done done;
        std::optional<MailText> text;
    };

    bool startSend(Request request);
    static void applyText(const MailText& text, MailJob& job);
    void logStart(const MailJob& job, const Request& request) const;
    void sendFinished(const MailOutcome& outcome);
    void startNext();
    void retry(const QJsonObject& record, const PendingDelivery::Done& done);
    void showRetry(int retry, qint64 seconds, const QString& reason);

    std::function<std::optional<MailJob>()> prepare_;
    StatusView view_;
    const Lettura& lettura_;
    const AlarmStrings& strings_;
    std::optional<Request> running_;
    std::deque<Request> waiting_;
    PendingDelivery pending_;
};

#pragma once

#include "MailJob.h"

#include <QObject>

#include <functional>
#include <optional>

struct Lettura;
struct AlarmStrings;

// Starts the alarm, return, regular and test e-mails one at a time: a request
// made while a send runs waits for it and then goes out, so two sends never
// overlap. Progress goes to the alarm dialog's status box and the log.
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
    // be prepared (it has said why).
    EmailDispatch(std::function<std::optional<MailJob>()> prepare, StatusView view,
                  const Lettura& lettura, const AlarmStrings& strings, QObject* parent = nullptr);

    // False when the e-mail could not be prepared; a request that has to
    // wait for the running send counts as on its way.
    bool AvviaInvioEmail();
    bool EmailInCorso() const { return inCorso_; }

Q_SIGNALS:
    // Every send, whatever its outcome, ends with this.
    void sendEnded(bool ok);

private:
    bool startSend();
    void sendFinished(bool ok, const QString& error);

    std::function<std::optional<MailJob>()> prepare_;
    StatusView view_;
    const Lettura& lettura_;
    const AlarmStrings& strings_;
    bool inCorso_ = false;
    int waiting_ = 0;
};

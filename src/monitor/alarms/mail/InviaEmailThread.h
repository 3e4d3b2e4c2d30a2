#pragma once

#include "MailJob.h"
#include "SmtpSender.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QThread;

// One e-mail send on a thread of its own, so the user interface never waits
// for the server. It keeps its own copy of the job for its whole run and
// touches no widget: everything it has to say arrives as signals, delivered
// on the thread that created it (which must run an event loop), in the order
// they were produced: each statusLine, then finished once. After finished
// it deletes itself; create it with new, connect, then start().
//
// Only one may run at a time: the caller keeps a flag (EmailInCorso) set
// from start() until finished.
class InviaEmailThread : public QObject {
    Q_OBJECT

public:
    // With `mail`, that message is sent again as it was composed; the job
    // then gives only the server, its login and TLS.
    explicit InviaEmailThread(MailJob job, std::optional<ComposedMail> mail = std::nullopt);

    // Starts the send; call once.
    void start();

Q_SIGNALS:
    // A line for the status box and the diagnostic log; never carries the
    // password.
    void statusLine(const QString& line);
    // The send is over: ok, or the error text to show after "ERRORE: ".
    void finished(const MailOutcome& outcome);

private:
    // Only deleteLater ends it, once the thread has ended.
    ~InviaEmailThread() override;

    void run();

    const MailJob job_;
    const std::optional<ComposedMail> mail_;
    std::unique_ptr<QThread> thread_;
};

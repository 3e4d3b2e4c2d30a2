#include "InviaEmailThread.h"

#include "MailLibraries.h"
#include "SmtpSender.h"

#include <QThread>

InviaEmailThread::InviaEmailThread(MailJob job, std::optional<ComposedMail> mail)
    : job_(std::move(job))
    , mail_(std::move(mail)) {
    // On the creating thread, before any worker can touch the libraries.
    InitMailLibraries();
    thread_.reset(QThread::create([this] { run(); }));
}

InviaEmailThread::~InviaEmailThread() {
    thread_->wait();
}

void InviaEmailThread::start() {
    thread_->start();
}

void InviaEmailThread::run() {
    // Each signal is emitted on the creating thread, queued there in order.
    const StatusSink status = [this](const QString& line) {
        QMetaObject::invokeMethod(
            this, [this, line] { Q_EMIT statusLine(line); }, Qt::QueuedConnection);
    };
    const MailOutcome outcome = mail_ ? SendComposed(job_, *mail_, status) : SendMail(job_, status);
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
            Q_EMIT finished(outcome);
            deleteLater();
        },
        Qt::QueuedConnection);
}

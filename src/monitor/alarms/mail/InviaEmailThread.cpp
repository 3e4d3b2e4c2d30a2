#include "InviaEmailThread.h"

#include "MailLibraries.h"
#include "SmtpSender.h"

#include <QThread>

InviaEmailThread::InviaEmailThread(MailJob job)
    : job_(std::move(job)) {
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
    const MailOutcome outcome = SendMail(job_, [this](const QString& line) {
        QMetaObject::invokeMethod(
            this, [this, line] { Q_EMIT statusLine(line); }, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
            Q_EMIT finished(outcome.ok, outcome.error);
            deleteLater();
        },
        Qt::QueuedConnection);
}

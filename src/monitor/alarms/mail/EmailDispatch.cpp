/*
 * Sends e-mails one at a time, each in its own InviaEmailThread, while later requests queue in
 * waiting_. A new e-mail enters through AvviaInvioEmail and a repeated one through retry, which
 * pending_ calls; both reach startSend, which fills running_. The worker's end comes back to
 * sendFinished, which empties running_, passes the outcome to pending_ or to the retry's callback,
 * and lets startNext take the next request.
 */
#include "EmailDispatch.h"

#include "ComposedMailRecord.h"
#include "InviaEmailThread.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/AlarmStrings.h"
#include "monitor/sensor/Reading.h"

namespace {

DeliveryOutcome OutcomeOf(const MailOutcome& outcome) {
    if (outcome.ok)
        return DeliveryOutcome::delivered();
    return outcome.mayPass ? DeliveryOutcome::transient(outcome.error)
                           : DeliveryOutcome::permanent(outcome.error);
}

QString Joined(const QList<QByteArray>& addresses) {
    QStringList joined;
    for (const QByteArray& address : addresses)
        joined.append(QString::fromUtf8(address));
    return joined.join(QStringLiteral(", "));
}

} // namespace

EmailDispatch::EmailDispatch(std::function<std::optional<MailJob>()> prepare, StatusView view,
                             const Lettura& lettura, const AlarmStrings& strings,
                             const Clock& clock, Outbox outbox, QObject* parent)
    : QObject(parent)
    , prepare_(std::move(prepare))
    , view_(std::move(view))
    , lettura_(lettura)
    , strings_(strings)
    , pending_(
          QStringLiteral("email"), std::move(outbox), clock,
          [this](const QJsonObject& record, PendingDelivery::Done done) { retry(record, done); }) {
    connect(&pending_, &PendingDelivery::retryScheduled, this, &EmailDispatch::showRetry);
}

bool EmailDispatch::AvviaInvioEmail(std::optional<MailText> text) {
    Request request{std::nullopt, {}, std::move(text)};
    if (running_) {
        waiting_.push_back(std::move(request));
        return true;
    }
    return startSend(std::move(request));
}

bool EmailDispatch::startSend(Request request) {
    // Asked anew at each start, so a request that waited goes out with the settings of the moment
    // it starts, not of the moment it was made.
    std::optional<MailJob> job = prepare_ ? prepare_() : std::nullopt;
    if (!job) {
        // A retry must hear of the failure here, since no worker starts and sendFinished will not
        // run for it.
        if (request.done)
            request.done(DeliveryOutcome::permanent(
                QStringLiteral("the e-mail settings cannot be used any more")));
        return false;
    }
    if (request.text)
        applyText(*request.text, *job);
    logStart(*job, request);
    if (view_.clear)
        view_.clear();
    auto* worker = new InviaEmailThread(*job, request.mail);
    // Set before the worker starts, as it marks a send as running. The worker has to be built
    // first, because this move empties the request it copies the mail from.
    running_ = std::move(request);
    connect(worker, &InviaEmailThread::statusLine, this, [this](const QString& line) {
        if (view_.append)
            view_.append(line);
        WriteLog(line);
    });
    connect(worker, &InviaEmailThread::finished, this, &EmailDispatch::sendFinished);
    worker->start();
    return true;
}

void EmailDispatch::applyText(const MailText& text, MailJob& job) {
    job.subject = text.subject;
    job.body = text.use == MailText::DialogTextFollows
                   ? text.body + QStringLiteral("\n\n") + job.body
                   : text.body;
}

void EmailDispatch::logStart(const MailJob& job, const Request& request) const {
    const QString server = QStringLiteral(" [") + job.host + QStringLiteral(":") +
                           QString::number(job.port) + QStringLiteral("]");
    if (request.mail)
        WriteLog(QStringLiteral("Sending waiting email to ") +
                 Joined(request.mail->envelopeRecipients) + server);
    else
        WriteLog(QStringLiteral("Sending email to ") + job.recipients + server +
                 QStringLiteral(" t=") + lettura_.TemperaturaTesto + QStringLiteral(" r=") +
                 lettura_.UmiditaTesto);
}

void EmailDispatch::sendFinished(const MailOutcome& outcome) {
    if (!outcome.ok && view_.append) {
        view_.append(QString());
        view_.append(strings_.strsErrore + outcome.error);
    }
    if (view_.finished)
        view_.finished(outcome.ok);
    // Emptied before anyone is told, so that a slot of sendEnded can start another e-mail at once;
    // the request is moved out because its done is still needed below.
    const Request ended = *std::exchange(running_, std::nullopt);
    Q_EMIT sendEnded(outcome.ok);
    // A retry reports to the callback it came with. A first send goes to pending_ only if a
    // message was composed, since without one there is nothing to send again.
    if (ended.done)
        ended.done(OutcomeOf(outcome));
    else if (outcome.mail)
        pending_.firstAttemptEnded(RecordOf(*outcome.mail), OutcomeOf(outcome));
    startNext();
}

void EmailDispatch::startNext() {
    // A start that fails leaves running_ empty, so the loop goes on to the next request instead of
    // leaving the queue stuck until another send ends.
    while (!running_ && !waiting_.empty()) {
        Request next = std::move(waiting_.front());
        waiting_.pop_front();
        startSend(std::move(next));
    }
}

void EmailDispatch::retry(const QJsonObject& record, const PendingDelivery::Done& done) {
    std::optional<ComposedMail> mail = ComposedMailFrom(record);
    if (!mail) {
        done(DeliveryOutcome::permanent(QStringLiteral("the waiting e-mail cannot be read")));
        return;
    }
    // The retry joins the end of the queue, behind requests already waiting; startNext does
    // nothing while a send runs, and sendFinished calls it again afterwards.
    waiting_.push_back({std::move(mail), done, std::nullopt});
    startNext();
}

void EmailDispatch::showRetry(int retry, qint64 seconds, const QString& reason) {
    if (view_.append)
        view_.append(strings_.strsRiprovaEmail.arg(retry).arg(seconds).arg(reason));
}

#include "EmailDispatch.h"

#include "InviaEmailThread.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/AlarmStrings.h"
#include "monitor/sensor/Reading.h"

EmailDispatch::EmailDispatch(std::function<std::optional<MailJob>()> prepare, StatusView view,
                             const Lettura& lettura, const AlarmStrings& strings, QObject* parent)
    : QObject(parent)
    , prepare_(std::move(prepare))
    , view_(std::move(view))
    , lettura_(lettura)
    , strings_(strings) {}

bool EmailDispatch::AvviaInvioEmail() {
    if (inCorso_) {
        ++waiting_;
        return true;
    }
    return startSend();
}

bool EmailDispatch::startSend() {
    const std::optional<MailJob> job = prepare_ ? prepare_() : std::nullopt;
    if (!job)
        return false;
    WriteLog(QStringLiteral("Sending email to ") + job->recipients + QStringLiteral(" [") +
             job->host + QStringLiteral(":") + QString::number(job->port) + QStringLiteral("] t=") +
             lettura_.TemperaturaTesto + QStringLiteral(" r=") + lettura_.UmiditaTesto);
    if (view_.clear)
        view_.clear();
    inCorso_ = true;
    auto* worker = new InviaEmailThread(*job);
    connect(worker, &InviaEmailThread::statusLine, this, [this](const QString& line) {
        if (view_.append)
            view_.append(line);
        WriteLog(line);
    });
    connect(worker, &InviaEmailThread::finished, this, &EmailDispatch::sendFinished);
    worker->start();
    return true;
}

void EmailDispatch::sendFinished(bool ok, const QString& error) {
    if (!ok && view_.append) {
        view_.append(QString());
        view_.append(strings_.strsErrore + error);
    }
    if (view_.finished)
        view_.finished(ok);
    inCorso_ = false;
    Q_EMIT sendEnded(ok);
    while (waiting_ > 0) {
        --waiting_;
        if (startSend())
            return;
    }
}

#include "SmsDispatch.h"

#include "InertReplyDocument.h"
#include "SmsGateway.h"
#include "SmsReply.h"
#include "SmsRules.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/NetworkFailure.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTimer>

#include <utility>

namespace {

// The memo separates lines with LF; the gateway gets them as the dialog
// stores them, with CR LF.
QString WithCrLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Anything else, a file address above all, would have the reply box show
// what is not the gateway's.
bool IsWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

const QString NotWebAddress =
    QStringLiteral("The SMS gateway's address is not an http or https address.");

// What an SMS needs to be sent again: never the gateway's user or password,
// which are read from the dialog at each attempt.
QJsonObject SmsMessage(const QString& number, const QString& text, const QString& sender) {
    return {{QStringLiteral("number"), number},
            {QStringLiteral("text"), text},
            {QStringLiteral("sender"), sender}};
}

QString Field(const QJsonObject& message, const char* name) {
    return message.value(QLatin1String(name)).toString();
}

} // namespace

SmsDispatch::SmsDispatch(const SmsWidgets& widgets, Prompts& prompts, TextsSource texts,
                         Placeholders placeholders, BaseSource baseAddress, Outbox outbox,
                         const Clock& clock, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , prompts_(prompts)
    , texts_(std::move(texts))
    , placeholders_(std::move(placeholders))
    , baseAddress_(std::move(baseAddress))
    , pending_(
          QStringLiteral("sms"), std::move(outbox), clock,
          [this](const QJsonObject& message, PendingDelivery::Done done) {
              retry(message, std::move(done));
          },
          this) {
    w_.WebBrowser1->setDocument(new InertReplyDocument(w_.WebBrowser1));
    w_.WebBrowser1->setOpenLinks(false);
    w_.WebBrowser1->setOpenExternalLinks(false);
    w_.WebBrowser1->setReadOnly(true);
}

void SmsDispatch::setTransferTimeout(std::chrono::milliseconds timeout) {
    transferTimeout_ = timeout;
}

void SmsDispatch::InviaSMSClick() {
    ControllaCredenzialiSMS();
    QString number = w_.edtDestSMS->text();
    if (number.startsWith(QLatin1Char('+'))) {
        number = TogliPiu(number);
        w_.edtDestSMS->setText(number);
    }
    if (!SoloCifre(number)) {
        warn(texts_().sNoValidNumber, QStringLiteral("SMS NoValidNumber"));
        return;
    }
    const QString sender = w_.edtMittenteSMS->text();
    if (!MittenteValido(sender)) {
        warn(texts_().sNoValidMittente, QStringLiteral("SMS NoValidMittente"));
        return;
    }
    WriteLog(QStringLiteral("Sending SMS to ") + number);
    const QString text = WithCrLf(placeholders_(w_.TestoSMS->toPlainText()));
    send({SmsMessage(number, text, sender), {}});
}

void SmsDispatch::btnCreditoSMSClick() {
    ControllaCredenzialiSMS();
    navigate(SmsGateway::CreditRequest(base(), w_.lblUserSMS->text(), w_.lblPasswordSMS->text()),
             std::nullopt);
}

void SmsDispatch::ControllaCredenzialiSMS() {
    if (w_.lblUserSMS->text().isEmpty() || w_.lblPasswordSMS->text().isEmpty())
        warn(texts_().sNoValidPassword, QStringLiteral("SMS NoValidPassword"));
}

void SmsDispatch::warn(const QString& text, const QString& logLine) {
    QString title = texts_().title;
    if (title.isEmpty())
        title = QCoreApplication::applicationName();
    prompts_.notice(Prompts::Icon::Warning, title, text);
    WriteLog(logLine);
}

QString SmsDispatch::base() const {
    return SmsGateway::BaseAddress(baseAddress_ ? baseAddress_() : QString());
}

void SmsDispatch::send(SmsAttempt attempt) {
    const QJsonObject& message = attempt.message;
    const QUrl url = SmsGateway::SendRequest(base(), w_.lblUserSMS->text(),
                                             w_.lblPasswordSMS->text(), Field(message, "number"),
                                             Field(message, "text"), Field(message, "sender"));
    navigate(url, std::move(attempt));
}

// Like a browser given a new address: whatever was loading is dropped and
// the box waits for the new page.
void SmsDispatch::navigate(const QUrl& url, std::optional<SmsAttempt> sms) {
    dropReply();
    sending_ = std::move(sms);
    w_.WebBrowser1->clear();
    if (!IsWebAddress(url)) {
        reportOutcome(DeliveryOutcome::permanent(NotWebAddress));
        show(SmsReply::TransportErrorPage(NotWebAddress));
        requestEnded();
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(transferTimeout_.count()));
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &SmsDispatch::replyReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &SmsDispatch::replyFinished);
}

// The retry waits for the request under way, if any, and always starts
// after this returns.
void SmsDispatch::retry(const QJsonObject& message, PendingDelivery::Done done) {
    queuedRetry_ = SmsAttempt{message, std::move(done)};
    QTimer::singleShot(0, this, &SmsDispatch::sendQueuedRetry);
}

void SmsDispatch::sendQueuedRetry() {
    if (!queuedRetry_ || reply_)
        return;
    SmsAttempt attempt = *std::exchange(queuedRetry_, std::nullopt);
    WriteLog(QStringLiteral("Sending SMS to %1 (retry %2)")
                 .arg(Field(attempt.message, "number"))
                 .arg(pending_.retries() + 1));
    send(std::move(attempt));
}

void SmsDispatch::requestEnded() {
    if (queuedRetry_)
        QTimer::singleShot(0, this, &SmsDispatch::sendQueuedRetry);
}

// A request the user starts takes the place of the one loading, a retry's
// too: that retry has failed, and waits for its next turn.
void SmsDispatch::dropReply() {
    body_.clear();
    if (!reply_)
        return;
    reportOutcome(DeliveryOutcome::transient(
        QStringLiteral("cut off by a newer request before the gateway answered")));
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void SmsDispatch::replyReadyRead() {
    body_ += reply_->read(SmsReply::MaxShownBytes - body_.size());
    if (body_.size() < SmsReply::MaxShownBytes)
        return;
    // Enough to show; the rest is not worth receiving.
    showOutcome(*reply_);
    dropReply();
    requestEnded();
}

void SmsDispatch::replyFinished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // A reply cut off by the time-out has nothing more to read.
    if (reply->isOpen())
        body_ += reply->read(SmsReply::MaxShownBytes - body_.size());
    showOutcome(*reply);
    body_.clear();
    reply->deleteLater();
    requestEnded();
}

// A first attempt's end decides whether its SMS waits in the outbox; a
// retry's goes to the outbox that asked for it.
void SmsDispatch::reportOutcome(const DeliveryOutcome& outcome) {
    std::optional<SmsAttempt> attempt = std::exchange(sending_, std::nullopt);
    if (!attempt)
        return;
    emit smsEnded(outcome.kind == DeliveryOutcome::Kind::Delivered);
    if (attempt->retryDone)
        attempt->retryDone(outcome);
    else
        pending_.firstAttemptEnded(attempt->message, outcome);
}

// The gateway's answer page is for the user: a status below 400 is taken.
// The reasons never quote the transport's text of an HTTP error, which
// holds the address and with it the password.
DeliveryOutcome SmsDispatch::outcomeOf(const QNetworkReply& reply) const {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        const QString why =
            QStringLiteral("HTTP %1 %2")
                .arg(QString::number(status.toInt()),
                     reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                .trimmed();
        return HttpStatusMayPass(status.toInt()) ? DeliveryOutcome::transient(why)
                                                 : DeliveryOutcome::permanent(why);
    }
    if (reply.error() == QNetworkReply::NoError)
        return DeliveryOutcome::delivered();
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return DeliveryOutcome::transient(silenceText());
    return NetworkFailureMayPass(reply.error()) ? DeliveryOutcome::transient(reply.errorString())
                                                : DeliveryOutcome::permanent(reply.errorString());
}

QString SmsDispatch::silenceText() const {
    return QStringLiteral("The SMS gateway did not answer within %1 seconds.")
        .arg(transferTimeout_.count() / 1000.0);
}

void SmsDispatch::showOutcome(QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray contentType = reply.rawHeader("Content-Type");
    reportOutcome(outcomeOf(reply));
    if (status.isValid() && status.toInt() >= 400) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        show(SmsReply::HttpErrorPage(status.toInt(), reason, contentType, body_));
    } else if (reply.error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out cancels a reply that is still ours.
        show(SmsReply::TransportErrorPage(silenceText()));
    } else if (reply.error() != QNetworkReply::NoError) {
        show(SmsReply::TransportErrorPage(reply.errorString()));
    } else {
        show(SmsReply::Page(contentType, body_));
    }
}

void SmsDispatch::show(const SmsReplyPage& page) {
    if (page.html)
        w_.WebBrowser1->setHtml(page.text);
    else
        w_.WebBrowser1->setPlainText(page.text);
    emit replyShown();
}

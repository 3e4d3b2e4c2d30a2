#include "SmsDispatch.h"

#include "InertReplyDocument.h"
#include "SmsGateway.h"
#include "SmsReply.h"
#include "SmsRules.h"
#include "common/log/DiagnosticLog.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QTextBrowser>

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

} // namespace

SmsDispatch::SmsDispatch(const SmsWidgets& widgets, Prompts& prompts, TextsSource texts,
                         Placeholders placeholders, BaseSource baseAddress, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , prompts_(prompts)
    , texts_(std::move(texts))
    , placeholders_(std::move(placeholders))
    , baseAddress_(std::move(baseAddress)) {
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
    navigate(SmsGateway::SendRequest(base(), w_.lblUserSMS->text(), w_.lblPasswordSMS->text(),
                                     number, text, sender),
             true);
}

void SmsDispatch::btnCreditoSMSClick() {
    ControllaCredenzialiSMS();
    navigate(SmsGateway::CreditRequest(base(), w_.lblUserSMS->text(), w_.lblPasswordSMS->text()),
             false);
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

// Like a browser given a new address: whatever was loading is dropped and
// the box waits for the new page.
void SmsDispatch::navigate(const QUrl& url, bool sms) {
    dropReply();
    sendingSms_ = sms;
    w_.WebBrowser1->clear();
    if (!IsWebAddress(url)) {
        reportOutcome(false);
        show(SmsReply::TransportErrorPage(
            QStringLiteral("The SMS gateway's address is not an http or https address.")));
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

void SmsDispatch::dropReply() {
    body_.clear();
    if (!reply_)
        return;
    reportOutcome(false);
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
}

void SmsDispatch::reportOutcome(bool taken) {
    if (std::exchange(sendingSms_, false))
        emit smsEnded(taken);
}

void SmsDispatch::showOutcome(QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray contentType = reply.rawHeader("Content-Type");
    reportOutcome(reply.error() == QNetworkReply::NoError &&
                  (!status.isValid() || status.toInt() < 400));
    if (status.isValid() && status.toInt() >= 400) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        show(SmsReply::HttpErrorPage(status.toInt(), reason, contentType, body_));
    } else if (reply.error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out cancels a reply that is still ours.
        show(SmsReply::TransportErrorPage(
            QStringLiteral("The SMS gateway did not answer within %1 seconds.")
                .arg(transferTimeout_.count() / 1000.0)));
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

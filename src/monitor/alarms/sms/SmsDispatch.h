#pragma once

#include "common/delivery/PendingDelivery.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class Clock;
class Prompts;
class QLineEdit;
class QNetworkReply;
class QPlainTextEdit;
class QTextBrowser;
class QUrl;
struct SmsReplyPage;

// The controls of the alarm dialog's SMS page that sending reads and writes.
struct SmsWidgets {
    QLineEdit* lblUserSMS = nullptr;
    QLineEdit* lblPasswordSMS = nullptr;
    QLineEdit* edtDestSMS = nullptr;
    QLineEdit* edtMittenteSMS = nullptr;
    QPlainTextEdit* TestoSMS = nullptr;
    // The reply box under "ID Stato:".
    QTextBrowser* WebBrowser1 = nullptr;
};

// The alarm dialog's message texts in its current language.
struct SmsTexts {
    // Title of the message boxes; the program's name when empty.
    QString title;
    QString sNoValidPassword;
    QString sNoValidNumber;
    QString sNoValidMittente;
};

// Sends an SMS, or asks for the account's credit, through the HTTP gateway,
// and shows the gateway's answer in the reply box. The request runs in the
// background on this thread's event loop; nobody waits for it. An SMS the
// gateway did not take for a reason that may pass waits in the outbox and is
// sent again later, with the gateway's user and password as they are then;
// a retry never cuts off a request the user started, it waits for its end.
class SmsDispatch final : public QObject {
    Q_OBJECT

public:
    using TextsSource = std::function<SmsTexts()>;
    // The message template with "$temp$", "$RH$" and "$data$" replaced.
    using Placeholders = std::function<QString(const QString&)>;
    // The settings value of the gateway's address, as stored.
    using BaseSource = std::function<QString()>;

    static constexpr std::chrono::milliseconds DefaultTransferTimeout{30000};

    // The reply box is made safe for pages from outside: its links are not
    // followed and nothing a page refers to is loaded.
    SmsDispatch(const SmsWidgets& widgets, Prompts& prompts, TextsSource texts,
                Placeholders placeholders, BaseSource baseAddress, Outbox outbox,
                const Clock& clock, QObject* parent = nullptr);

    // "Invia SMS di prova"; the alarm evaluation sends its SMS through here too.
    void InviaSMSClick();
    // "Credito Residuo".
    void btnCreditoSMSClick();
    // Warns when the user name or the password is empty; never stops a request.
    void ControllaCredenzialiSMS();

    // How long a request may take in all before it is given up.
    void setTransferTimeout(std::chrono::milliseconds timeout);

    // The SMS that waits for its next attempt.
    PendingDelivery& pending() { return pending_; }

signals:
    // The reply box now shows how the latest request ended.
    void replyShown();
    // An SMS request ended, a retry's too: whether the gateway took it.
    void smsEnded(bool taken);

private:
    // An SMS as composed at its first attempt; a retry's with the end to
    // report to the outbox.
    struct SmsAttempt {
        QJsonObject message;
        PendingDelivery::Done retryDone;
    };

    void warn(const QString& text, const QString& logLine);
    QString base() const;
    void send(SmsAttempt attempt);
    void navigate(const QUrl& url, std::optional<SmsAttempt> sms);
    void retry(const QJsonObject& message, PendingDelivery::Done done);
    void sendQueuedRetry();
    void requestEnded();
    // Once per SMS request.
    void reportOutcome(const DeliveryOutcome& outcome);
    DeliveryOutcome outcomeOf(const QNetworkReply& reply) const;
    QString silenceText() const;
    void dropReply();
    void replyReadyRead();
    void replyFinished();
    void showOutcome(QNetworkReply& reply);
    void show(const SmsReplyPage& page);

    SmsWidgets w_;
    Prompts& prompts_;
    TextsSource texts_;
    Placeholders placeholders_;
    BaseSource baseAddress_;
    // Outlives the requests, which report to it.
    PendingDelivery pending_;
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    // The SMS of the request under way; none for a credit request.
    std::optional<SmsAttempt> sending_;
    // A retry that waits for the request under way to end.
    std::optional<SmsAttempt> queuedRetry_;
    std::chrono::milliseconds transferTimeout_ = DefaultTransferTimeout;
};

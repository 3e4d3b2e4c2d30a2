#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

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
// background on this thread's event loop; nobody waits for it and nothing
// about its outcome is logged or retried.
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
                Placeholders placeholders, BaseSource baseAddress, QObject* parent = nullptr);

    // "Invia SMS di prova"; the alarm evaluation sends its SMS through here too.
    void InviaSMSClick();
    // "Credito Residuo".
    void btnCreditoSMSClick();
    // Warns when the user name or the password is empty; never stops a request.
    void ControllaCredenzialiSMS();

    // How long a request may take in all before it is given up.
    void setTransferTimeout(std::chrono::milliseconds timeout);

signals:
    // The reply box now shows how the latest request ended.
    void replyShown();
    // An SMS request ended: whether the gateway took it.
    void smsEnded(bool taken);

private:
    void warn(const QString& text, const QString& logLine);
    QString base() const;
    void navigate(const QUrl& url, bool sms);
    // Once per SMS request.
    void reportOutcome(bool taken);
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
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    // The request under way sends an SMS (rather than asking for credit).
    bool sendingSms_ = false;
    std::chrono::milliseconds transferTimeout_ = DefaultTransferTimeout;
};

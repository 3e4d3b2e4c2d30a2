#pragma once

#include "CloudClient.h"
#include "common/delivery/PendingDelivery.h"

#include <QObject>
#include <QString>

class Clock;
class Prompts;
struct CloudStrings;
struct CloudWidgets;
struct Lettura;
struct ReadingValues;

// The cloud account of the page "Web && App": the login, the sensor code
// the server confirms for the account, and the uploads and push requests
// that a confirmed code allows. Every request leaves the caller running;
// its reply is applied when it comes, whatever happened meanwhile. A push the
// cloud did not take for a reason that may pass waits in the outbox and is
// sent again later, with the values of its first attempt.
class CloudLink : public QObject {
    Q_OBJECT

public:
    // `reading` is the current reading, whose texts are sent.
    CloudLink(const CloudWidgets& widgets, const CloudStrings& strings, const Lettura& reading,
              Prompts& prompts, const Clock& clock, QObject* parent = nullptr);

    // The server's base address as stored; the reference server when empty.
    QString server() const { return server_; }
    void setServer(const QString& server) { server_ = server; }
    CloudClient& client() { return client_; }

    bool LoginValido() const { return loginValido_; }
    bool SensoreAssociato() const { return sensoreAssociato_; }

    // Login or logout, as the button says; also once at start.
    void btnLoginClick();
    void WebLogout();
    void CodiceSensChange();
    void VerificaSensore();
    void ImpostaAssociazione(bool associated);
    void chkSendWebClick();
    void TimerProgressBarLoginTimer();

    // Sending is switched on and the code confirmed.
    bool uploadWanted() const;
    // The current reading, with the temperature limits in force.
    void InviaDatiWeb(double tlmax, double tlmin);
    // Pushing is switched on as well.
    bool pushWanted() const;
    void InviaPush();
    // The push that waits for its next attempt.
    PendingDelivery& pending() { return pending_; }

Q_SIGNALS:
    // The text of the code box changed.
    void sensorCodeChanged(const QString& code);
    // A push request ended, a retry's too: whether the cloud answered it.
    void pushEnded(bool answered);

private:
    void RispostaLogin(const CloudReply& answer);
    void acceptLogin(const std::optional<QStringList>& codes, const CloudReply& answer);
    void RispostaVerifica(const CloudReply& answer);
    void tellFailure(const CloudReply& answer);
    void sendPush(const ReadingValues& values, PendingDelivery::Done done);
    void retryPush(const QJsonObject& message, PendingDelivery::Done done);
    void stopProgress();
    QString base() const;
    QString sensorCode() const;

    const CloudWidgets& w_;
    const CloudStrings& strings_;
    const Lettura& reading_;
    Prompts& prompts_;
    // Outlives the requests, which report to it.
    PendingDelivery pending_;
    CloudClient client_;
    QString server_;
    bool loginValido_ = false;
    bool sensoreAssociato_ = false;
};

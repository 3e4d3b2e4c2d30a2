#pragma once

#include "CloudClient.h"

#include <QObject>
#include <QString>

class Prompts;
struct CloudStrings;
struct CloudWidgets;
struct Lettura;

// The cloud account of the page "Web && App": the login, the sensor code
// the server confirms for the account, and the uploads and push requests
// that a confirmed code allows. Every request leaves the caller running;
// its reply is applied when it comes, whatever happened meanwhile.
class CloudLink : public QObject {
    Q_OBJECT

public:
    // `reading` is the current reading, whose texts are sent.
    CloudLink(const CloudWidgets& widgets, const CloudStrings& strings, const Lettura& reading,
              Prompts& prompts, QObject* parent = nullptr);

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

Q_SIGNALS:
    // The text of the code box changed.
    void sensorCodeChanged(const QString& code);
    // A push request ended: whether the cloud answered it.
    void pushEnded(bool answered);

private:
    void RispostaLogin(const QByteArray& body);
    void acceptLogin(const std::optional<QStringList>& codes);
    void RispostaVerifica(const QByteArray& body);
    void stopProgress();
    QString base() const;
    QString sensorCode() const;

    const CloudWidgets& w_;
    const CloudStrings& strings_;
    const Lettura& reading_;
    Prompts& prompts_;
    CloudClient client_;
    QString server_;
    bool loginValido_ = false;
    bool sensoreAssociato_ = false;
};

#pragma once

#include "PushRequests.h"
#include "dialog/AlarmDialogHost.h"
#include "evaluation/AlarmEvaluation.h"

#include <QObject>

#include <memory>

class EmailDispatch;
class GestioneLingua;
class SettingsStore;
class SmsDispatch;
class TAllarmeForm;
class TTurnOffForm;
class WebhookDispatch;
class QWidget;
struct AlarmStrings;
struct AlarmToggles;
struct Platform;
struct SensorLinkState;
struct WebhookReading;

// The alarm room as the main window sees it: the evaluation of each reading,
// the alarm dialog, the shutdown countdown and the e-mail, SMS and webhook
// senders, all made here and kept for the whole run. It answers what the evaluation
// and the dialog ask, and wires what they announce to whoever does it.
class AlarmLink : public QObject, private AlarmRequests, private AlarmDialogHost {
    Q_OBJECT

public:
    // The windows are children of `mainWindow`; `sensor`, `strings` and
    // `push` must outlive the link.
    AlarmLink(const AlarmToggles& widgets, const SensorLinkState& sensor,
              const AlarmStrings& strings, SettingsStore& store, const Platform& platform,
              GestioneLingua& lingua, PushRequests& push, QWidget* mainWindow, QObject* parent);
    ~AlarmLink() override;

    // Once the program's log is open, after the main window's creation: the
    // alarm dialog reads its settings.
    void FormCreate();

    void ControllaAllarmi();
    void unitChanged(bool toFahrenheit);
    // The temperature limits in force, as the evaluation compares them.
    double temperatureMax() const;
    double temperatureMin() const;
    void openDialog();
    void SalvaImpostazioniAllarme();

    AlarmEvaluation& evaluation() { return *evaluation_; }
    TAllarmeForm& dialog() { return *dialog_; }
    TTurnOffForm& countdown() { return *countdown_; }
    EmailDispatch& emails() { return *emails_; }
    SmsDispatch& sms() { return *sms_; }
    // The alarm messages' POSTs; off until the shell gives them an address.
    WebhookDispatch& webhook() { return *webhook_; }

private:
    void createEmailDispatch();
    void createSmsDispatch();
    WebhookReading webhookReading() const;
    void wireEvaluation();
    void wireDialog();
    void reportScheduleError(const QString& text);

    // What the evaluation asks, and the dialog's e-mail with it.
    AlarmSettingsNow settingsInForce() const override;
    bool sendEmail() override;
    bool sendEmailWith(const QString& subject, const QString& text) override;
    bool sendEmailHeaded(const QString& headline) override;
    bool emailOnItsWay() const override;
    AlarmText alarmText() const override;
    bool pushWanted() const override;
    bool countdownOpen() const override;

    // What the dialog asks of the main window and of the room.
    bool emailAlarmOn() const override;
    void setEmailAlarm(bool on) override;
    bool popupOn() const override;
    void setPopup(bool on) override;
    QString mainNoValidEmail2() const override;
    bool LetturaImpostazioni() const override;
    void setLetturaImpostazioni(bool reading) override;
    qint64 alarmWaitSeconds() const override;
    void setAlarmWaitSeconds(qint64 seconds) override;

    const AlarmToggles& w_;
    const SensorLinkState& sensor_;
    const AlarmStrings& strings_;
    SettingsStore& store_;
    const Platform& platform_;
    PushRequests& push_;
    std::unique_ptr<TAllarmeForm> dialog_;
    std::unique_ptr<TTurnOffForm> countdown_;
    // Destroyed before the dialog their views write to.
    std::unique_ptr<EmailDispatch> emails_;
    std::unique_ptr<SmsDispatch> sms_;
    std::unique_ptr<WebhookDispatch> webhook_;
    AlarmEvaluation* evaluation_ = nullptr;
};

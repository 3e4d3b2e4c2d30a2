#pragma once

#include "dialog/AlarmDialogHost.h"
#include "evaluation/AlarmEvaluation.h"

#include <QObject>

#include <functional>
#include <memory>

class EmailDispatch;
class GestioneLingua;
class SettingsStore;
class SmsDispatch;
class TAllarmeForm;
class TTurnOffForm;
class QWidget;
struct AlarmStrings;
struct AlarmToggles;
struct Platform;
struct SensorLinkState;

// The alarm room as the main window sees it: the evaluation of each reading,
// the alarm dialog, the shutdown countdown and the e-mail and SMS senders,
// all made here and kept for the whole run. It answers what the evaluation
// and the dialog ask of one another.
class AlarmLink : public QObject, private AlarmResponder, private AlarmDialogHost {
    Q_OBJECT

public:
    // The windows are children of `mainWindow`; `sensor` and `strings` must
    // outlive the link.
    AlarmLink(const AlarmToggles& widgets, const SensorLinkState& sensor,
              const AlarmStrings& strings, SettingsStore& store, const Platform& platform,
              GestioneLingua& lingua, QWidget* mainWindow, QObject* parent);
    ~AlarmLink() override;

    // Once the program's log is open, after the main window's creation: the
    // alarm dialog reads its settings.
    void FormCreate();

    void ControllaAllarmi();
    void unitChanged(bool toFahrenheit);
    // The temperature limits in force, as the evaluation compares them.
    double temperatureMax() const;
    double temperatureMin() const;
    // Push notifications go through the cloud account, which this room does
    // not hold: whether one is wanted now, and sending it. None until set.
    void setPushRoute(std::function<bool()> wanted, std::function<void()> send);
    void openDialog();
    void SalvaImpostazioniAllarme();

    AlarmEvaluation& evaluation() { return *evaluation_; }
    TAllarmeForm& dialog() { return *dialog_; }
    TTurnOffForm& countdown() { return *countdown_; }
    EmailDispatch& emails() { return *emails_; }
    SmsDispatch& sms() { return *sms_; }

private:
    void createEmailDispatch();
    void createSmsDispatch();
    void reportScheduleError(const QString& text);

    // What the evaluation reads and starts.
    AlarmSettingsNow settings() const override;
    bool AvviaInvioEmail() override;
    bool EmailInCorso() const override;
    void InviaSMSClick() override;
    bool pushWanted() const override;
    void InviaPush() override;
    void BtnStartProgrClick() override;
    bool countdownOpen() const override;
    void showCountdown() override;

    // What the dialog asks of the main window and of the room.
    QAbstractButton* CheckAllarmeEmail() const override;
    QAbstractButton* MostraPopUp() const override;
    QString mainNoValidEmail2() const override;
    bool LetturaImpostazioni() const override;
    void setLetturaImpostazioni(bool reading) override;
    qint64 alarmWaitSeconds() const override;
    void setAlarmWaitSeconds(qint64 seconds) override;
    void scheduleRegularEmail(int kind, const QString& hours) override;
    void runRegularEmailTimer(bool running) override;
    void btnCreditoSMSClick() override;

    const AlarmToggles& w_;
    const SensorLinkState& sensor_;
    const AlarmStrings& strings_;
    SettingsStore& store_;
    const Platform& platform_;
    AlarmEvaluation* evaluation_;
    // Destroyed before the dialog their views write to.
    std::unique_ptr<TAllarmeForm> dialog_;
    std::unique_ptr<TTurnOffForm> countdown_;
    std::unique_ptr<EmailDispatch> emails_;
    std::unique_ptr<SmsDispatch> sms_;
    std::function<bool()> pushWanted_;
    std::function<void()> sendPush_;
};

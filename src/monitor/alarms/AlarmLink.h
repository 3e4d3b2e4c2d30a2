#pragma once

#include "dialog/AlarmDialogLinks.h"

#include <QObject>

class AlarmEvaluation;
class EmailDispatch;
class SettingsStore;
class SmsDispatch;
class TAllarmeForm;
class TTurnOffForm;
struct AlarmStrings;
struct AlarmToggles;
struct Platform;
struct SensorLinkState;

// Joins the alarm windows to the main window: the evaluation of each reading
// with its actions, the e-mail and SMS senders and the shutdown countdown.
// The windows come later than the main window, so they are attached once
// created; until then no reading is evaluated.
class AlarmLink : public QObject {
    Q_OBJECT

public:
    AlarmLink(const AlarmToggles& widgets, const SensorLinkState& sensor,
              const AlarmStrings& strings, SettingsStore& store, const Platform& platform,
              QObject* parent);

    // What the alarm dialog is created with.
    AlarmDialogLinks dialogLinks();
    void attach(TAllarmeForm* dialog, TTurnOffForm* countdown);

    void ControllaAllarmi();
    void unitChanged(bool toFahrenheit);
    void openDialog();
    void SalvaImpostazioniAllarme();

    AlarmEvaluation& evaluation() { return *evaluation_; }
    EmailDispatch* emails() { return emails_; }
    SmsDispatch* sms() { return sms_; }

private:
    void createEmailDispatch();
    void createSmsDispatch();
    void wireEvaluation();
    void reportScheduleError(const QString& text);

    const AlarmToggles& w_;
    const SensorLinkState& sensor_;
    const AlarmStrings& strings_;
    SettingsStore& store_;
    const Platform& platform_;
    AlarmEvaluation* evaluation_;
    EmailDispatch* emails_ = nullptr;
    SmsDispatch* sms_ = nullptr;
    TAllarmeForm* dialog_ = nullptr;
    TTurnOffForm* countdown_ = nullptr;
};

#pragma once

#include "AlarmDialogHost.h"
#include "AlarmDialogStrings.h"
#include "AlarmDialogWidgets.h"
#include "AlarmLimitRules.h"
#include "AlarmSettingsGroup.h"
#include "EmailPreparata.h"

#include <QDialog>

#include <array>
#include <optional>

class Clock;
class GestioneLingua;
class Prompts;
class SettingsStore;
class Shell;
class SiLang;
struct Lettura;

// The colours of the e-mail status light.
enum class EmailLight { Grey, Green, Red };

// "Imposta Allarme": the limits, the wait between two passes of the alarm
// actions, the actions' switches, the e-mail and SMS accounts and templates.
// Created once at start and kept for the whole run; its controls are the
// configuration in effect, whether stored or not. "Salva Impostazioni"
// stores them; closing it any other way keeps them in effect unstored.
class TAllarmeForm : public QDialog {
    Q_OBJECT

public:
    // `lettura` is the current reading, read for the placeholders and the
    // unit; it, `clock` and `host` must outlive the dialog.
    TAllarmeForm(SettingsStore& store, Prompts& prompts, Shell& shell, const Clock& clock,
                 GestioneLingua& lingua, const Lettura& lettura, QWidget* mainWindow,
                 AlarmDialogHost& host);

    // Once the program's log is open: reads the alarm group, accepts the
    // limits and starts the regular e-mail's timer when its stored switch is
    // on.
    void FormCreate();

    // The limits in effect: the numbers the fields held when last accepted;
    // temperatures in the display unit, humidity in percent.
    double SogliaTempMin() const { return soglia(LimitField::TempMin); }
    double SogliaTempMax() const { return soglia(LimitField::TempMax); }
    double SogliaRHMin() const { return soglia(LimitField::RHMin); }
    double SogliaRHMax() const { return soglia(LimitField::RHMax); }
    double SogliaSpegnimento() const { return soglia(LimitField::Shutdown); }
    double SogliaAvvioProgramma() const { return soglia(LimitField::StartApp); }
    // Set once the creation has accepted the limits.
    bool DialogoAllarmeCreato() const { return creato_; }

    // The e-mail as the e-mail page describes it now. Empty, after telling
    // the user, when the port is no whole number.
    std::optional<EmailPreparata> PreparaEmail();
    // The e-mail page's subject, and its text with the placeholders filled.
    QString emailSubject() const;
    QString emailText() const;
    void SalvaImpostazioniAllarme();
    void LeggiImpostazioniAllarme();

    // The display unit changed: the four temperature fields are rewritten in
    // the new unit as whole numbers and put in effect at once. The group's
    // caption starts with the main window's `mainStrsLimiteTemp`.
    void cambioUnitaTemperatura(bool toFahrenheit, const QString& mainStrsLimiteTemp);

    // Shows the dialog modally over the main window.
    void openModal();

    // The e-mail page's send status.
    void clearEmailStatus();
    void appendEmailStatus(const QString& line);
    void setEmailLight(EmailLight light);
    EmailLight emailLight() const { return light_; }

    // What the alarm evaluation reads.
    bool smsOn() const;
    bool startProgramOn() const;
    bool returnEmailOn() const;
    bool shutdownOn() const;
    bool silentSensorAlarmOn() const;
    // A limit field's text as it stands, accepted or not.
    QString limitText(LimitField field) const;
    // Starts the program of the start-program field, as the test button does.
    void BtnStartProgrClick();
    // The text with "$temp$", "$RH$" and "$data$" filled from the current
    // reading and the clock.
    QString withPlaceholders(const QString& text) const;

    // What the SMS sender works with.
    const SmsPageWidgets& smsPage() const { return w_.AdvOfficePage3->widgets(); }
    const AlarmDialogStrings& strings() const { return strings_; }

    // A user's click on the main window's e-mail and pop-up switches.
    void CheckAllarmeEmailClick();
    void MostraPopUpClick();

Q_SIGNALS:
    // The regular e-mail's schedule: kind 0 "ogni" or 1 "alle" and the hours
    // text, to be computed by the evaluation, which reports a text that does
    // not fit; and whether its timer runs.
    void regularEmailScheduled(int kind, const QString& hours);
    void regularEmailSwitched(bool running);
    // The SMS page's buttons: a test SMS, and the gateway's remaining credit.
    void testSmsWanted();
    void smsCreditWanted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    double soglia(LimitField field) const { return soglie_[static_cast<int>(field)]; }
    QLineEdit* edit(LimitField field) const;
    bool hasRecipient() const;
    bool fixedHourSchedule() const;
    bool LetturaImpostazioni() const;
    void setLetturaImpostazioni(bool reading);

    void wireControls();
    void wireLimitFields();
    void wireInterval();
    void wireSchedule();
    void wireSwitches();
    void wirePages();
    void installKeyFilters();

    void FormShow();
    void OKClick();
    void UpdateStrings();
    void siLang1ChangeLanguage();

    void LimitChange(LimitField field);
    void LimitExit(LimitField field);
    void acceptAllLimits();
    void acceptPendingLimits();
    void IntervalloAllarmeChange();
    void showWaitOnSelectors(qint64 seconds);
    void AdvOfSel_Change(QComboBox* selector);
    void AdvOfSel_htipo_emailokChange();
    void AdvOfSel_h_emailokChange();
    void chkEmailFunzionamRegolareClick();
    void CheckAllarmeClick();
    void chkPopUpClick();
    void LblDestExit();
    void ChkShutDownClick();
    void TestoSMSChange();
    void showSmsLength(qsizetype length);
    void InviaEmailClick();

    void showEmailPage();
    void inform(const QString& text);
    QString dialogTitle(const char* id) const;

    SettingsStore& store_;
    Prompts& prompts_;
    Shell& shell_;
    const Clock& clock_;
    const Lettura& lettura_;
    QWidget* mainWindow_;
    AlarmDialogHost& host_;
    AlarmDialogWidgets w_;
    AlarmSettingsGroup settings_;
    SiLang* siLang1 = nullptr;
    AlarmDialogStrings strings_;

    std::array<double, 6> soglie_{};
    // Each limit field's text when it was last accepted.
    std::array<QString, 6> accettati_;
    bool creato_ = false;
    bool popupStored_ = false;
    bool selectorsQuiet_ = false;
    bool convertingUnits_ = false;
    EmailLight light_ = EmailLight::Grey;
};

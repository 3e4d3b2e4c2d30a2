#pragma once

#include <QString>
#include <QtGlobal>

class QAbstractButton;

// What the alarm dialog needs of the rest of the alarm room and of the main
// window, given at its construction.
class AlarmDialogHost {
public:
    virtual ~AlarmDialogHost() = default;

    // The main window's toggles "Allarme email" and "Allarme pop-up", which
    // the dialog mirrors.
    virtual QAbstractButton* CheckAllarmeEmail() const = 0;
    virtual QAbstractButton* MostraPopUp() const = 0;
    // The main window's own text of strsNoValidEmail2, in the active language.
    virtual QString mainNoValidEmail2() const = 0;
    // The shared flag that is set while the settings are being read.
    virtual bool LetturaImpostazioni() const = 0;
    virtual void setLetturaImpostazioni(bool reading) = 0;
    // The period of the alarm wait timer TimerAttesaAllarme, whole seconds.
    virtual qint64 alarmWaitSeconds() const = 0;
    virtual void setAlarmWaitSeconds(qint64 seconds) = 0;
    // The regular e-mail's schedule: kind 0 "ogni" or 1 "alle" and the hours
    // text. The host computes it and reports a text that does not fit.
    virtual void scheduleRegularEmail(int kind, const QString& hours) = 0;
    virtual void runRegularEmailTimer(bool running) = 0;
    // Starts one e-mail send; false when the e-mail could not be prepared.
    virtual bool AvviaInvioEmail() = 0;
    virtual bool EmailInCorso() const = 0;
    // The SMS page's two buttons.
    virtual void InviaSMSClick() = 0;
    virtual void btnCreditoSMSClick() = 0;
};

#pragma once

#include <QString>
#include <QtGlobal>

// What the alarm dialog needs of the rest of the alarm room and of the main
// window, given at its construction.
class AlarmDialogHost {
public:
    virtual ~AlarmDialogHost() = default;

    // The main window's switches "Allarme email" and "Allarme pop-up", which
    // the dialog mirrors. A user's click on them reaches the dialog's
    // CheckAllarmeEmailClick and MostraPopUpClick.
    virtual bool emailAlarmOn() const = 0;
    virtual void setEmailAlarm(bool on) = 0;
    virtual bool popupOn() const = 0;
    virtual void setPopup(bool on) = 0;
    // The main window's own text of strsNoValidEmail2, in the active language.
    virtual QString mainNoValidEmail2() const = 0;
    // The shared flag that is set while the settings are being read.
    virtual bool LetturaImpostazioni() const = 0;
    virtual void setLetturaImpostazioni(bool reading) = 0;
    // The period of the alarm wait timer TimerAttesaAllarme, whole seconds.
    virtual qint64 alarmWaitSeconds() const = 0;
    virtual void setAlarmWaitSeconds(qint64 seconds) = 0;
    // Starts one e-mail send; false when the e-mail could not be prepared.
    virtual bool sendEmail() = 0;
    virtual bool emailOnItsWay() const = 0;
};

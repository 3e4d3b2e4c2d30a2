#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QAbstractButton;

// What the alarm dialog needs from the main window; set once at
// construction. Every hook may be left unset and is then skipped, so the
// dialog also works on its own.
struct AlarmDialogLinks {
    QAbstractButton* CheckAllarmeEmail = nullptr; // the main window's toggle "Allarme email"
    QAbstractButton* MostraPopUp = nullptr;       // the main window's toggle "Allarme pop-up"
    // The main window's own text of strsNoValidEmail2, in the active language.
    std::function<QString()> mainNoValidEmail2;
    // The shared flag that is set while the settings are being read.
    std::function<bool()> letturaImpostazioni;
    std::function<void(bool)> setLetturaImpostazioni;
    // The period of the alarm wait timer TimerAttesaAllarme, whole seconds.
    std::function<qint64()> alarmWaitSeconds;
    std::function<void(qint64 seconds)> setAlarmWaitSeconds;
    // The regular e-mail's schedule: kind 0 "ogni" or 1 "alle" and the hours
    // text. The main side computes it and reports a text that does not fit.
    std::function<void(int kind, const QString& hours)> scheduleRegularEmail;
    std::function<void(bool running)> runRegularEmailTimer;
    // Starts one e-mail send.
    std::function<void()> AvviaInvioEmail;
    std::function<bool()> EmailInCorso;
    // The SMS page's two buttons.
    std::function<void()> InviaSMSClick;
    std::function<void()> btnCreditoSMSClick;
};

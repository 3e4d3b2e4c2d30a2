// The alarm dialog's switches, their mirrors on the main window, the
// shutdown confirmation, the program start and the SMS text.

#include "TAllarmeForm.h"

#include "AlarmTextRules.h"
#include "FocusExit.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QAbstractButton>
#include <QProcess>
#include <QSignalBlocker>

namespace {

QString LogFlag(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

void TAllarmeForm::wireSwitches() {
    connect(w_.CheckAllarme, &QCheckBox::toggled, this, &TAllarmeForm::CheckAllarmeClick);
    connect(w_.chkPopUp, &QCheckBox::clicked, this, &TAllarmeForm::chkPopUpClick);
    new FocusExit(w_.LblDest, [this] { LblDestExit(); });
    new FocusExit(w_.edtDestSMS, [this] { LblDestExit(); });
    connect(w_.ChkShutDown, &QCheckBox::clicked, this, &TAllarmeForm::ChkShutDownClick);
    connect(w_.ChkStartProgr, &QCheckBox::clicked, this, &TAllarmeForm::ChkShutDownClick);
}

void TAllarmeForm::chkEmailFunzionamRegolareClick() {
    QCheckBox* regular = w_.chkEmailFunzionamRegolare;
    if (regular->isChecked() && !hasRecipient()) {
        regular->setChecked(false);
        inform(strings_.strsNoValidEmail2);
        showEmailPage();
        return;
    }
    if (regular->isChecked())
        AdvOfSel_h_emailokChange();
    Q_EMIT regularEmailSwitched(regular->isChecked());
    WriteLog(QStringLiteral("EmailFunzionamRegolare ") + LogFlag(regular->isChecked()) +
             QStringLiteral(" Tipo=") + QString::number(w_.AdvOfSel_htipo_emailok->currentIndex()) +
             QStringLiteral(" Timer=") + w_.AdvOfSel_h_emailok->currentText());
}

// Runs at every change of the e-mail alarm switch, from a click, the
// settings read or the main window's toggle.
void TAllarmeForm::CheckAllarmeClick() {
    if (w_.CheckAllarme->isChecked() && !hasRecipient()) {
        {
            const QSignalBlocker quiet(w_.CheckAllarme);
            w_.CheckAllarme->setChecked(false);
        }
        inform(strings_.strsNoValidEmail2);
        showEmailPage();
    }
    const bool on = w_.CheckAllarme->isChecked();
    host_.setEmailAlarm(on);
    WriteLog(QStringLiteral("CheckAllarmeEmail ") + LogFlag(on));
}

void TAllarmeForm::CheckAllarmeEmailClick() {
    if (host_.emailAlarmOn() && !hasRecipient()) {
        host_.setEmailAlarm(false);
        inform(host_.mainNoValidEmail2());
    }
    const bool pressed = host_.emailAlarmOn();
    w_.CheckAllarme->setChecked(pressed);
    if (!LetturaImpostazioni())
        store_.ScriviBool(MonitorValues::AllarmeEmail, pressed);
    WriteLog(QStringLiteral("CheckAllarmeEmail ") + LogFlag(pressed));
}

void TAllarmeForm::chkPopUpClick() {
    host_.setPopup(w_.chkPopUp->isChecked());
}

// The main window stores the toggle's state itself.
void TAllarmeForm::MostraPopUpClick() {
    w_.chkPopUp->setChecked(host_.popupOn());
}

void TAllarmeForm::LblDestExit() {
    if (!w_.LblDest->text().isEmpty())
        return;
    w_.CheckAllarme->setChecked(false);
    inform(strings_.sAlarmDisabled);
}

void TAllarmeForm::ChkShutDownClick() {
    if (w_.ChkShutDown->isChecked()) {
        const auto answer = prompts_.confirm(dialogTitle("mtConfirmation"),
                                             strings_.sWarningTutnOff1 + QStringLiteral("\n\r") +
                                                 strings_.sWarningTutnOff2);
        if (answer != Prompts::Answer::Yes)
            w_.ChkShutDown->setChecked(false);
    }
    WriteLog(QStringLiteral("Auto ShutDown ") + LogFlag(w_.ChkShutDown->isChecked()));
}

// The field names a program and its arguments; it is split the way a
// command line is quoted and never handed to a shell, so no text in it can
// run anything but that program. What the start comes to is not reported.
void TAllarmeForm::BtnStartProgrClick() {
    const QString command = w_.EditStartProgr->text();
    WriteLog(QStringLiteral("Open app ") + command);
    const QStringList parts = QProcess::splitCommand(command);
    if (!parts.isEmpty())
        shell_.startProgram(parts.first(), parts.mid(1));
}

// Replacing the accents changes the text again, which runs this once more:
// the label ends with the length of the text as it will be sent.
void TAllarmeForm::TestoSMSChange() {
    const QString memo = w_.TestoSMS->toPlainText();
    showSmsLength(SmsLength(withPlaceholders(memo)));
    const QString plain = WithoutAccents(memo);
    if (plain == memo)
        return;
    const int caret = w_.TestoSMS->textCursor().position();
    const int plainCaret = static_cast<int>(WithoutAccents(memo.left(caret)).size());
    w_.TestoSMS->setPlainText(plain);
    QTextCursor cursor = w_.TestoSMS->textCursor();
    cursor.setPosition(plainCaret);
    w_.TestoSMS->setTextCursor(cursor);
}

void TAllarmeForm::showSmsLength(qsizetype length) {
    w_.lblNumChar->setText(QString::number(length) + QLatin1Char(' ') + strings_.sCaratteri);
}

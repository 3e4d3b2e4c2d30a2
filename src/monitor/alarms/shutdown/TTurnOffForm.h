#pragma once

#include <QDialog>
#include <QString>

class GestioneLingua;
class PowerControl;
class QLabel;
class QPushButton;
class QTimer;
class SiLang;

// The ten-second countdown before the machine is switched off over a
// shutdown alarm. The alarm evaluation opens it window-modally (open()) when
// it is not already open (isVisible()), so readings go on meanwhile. The user
// may cancel until the count reaches zero; from then on the power-off is
// requested every second until the machine goes down.
//
// A request returns at once and is answered later. One refused, or left
// unanswered for ten seconds, ends the countdown's part: the window says so,
// gives the cancel button back and stops holding up the main window. It asks
// no more, and says so: the evaluation opens no countdown again before the
// temperature has come back below the shutdown limit and crossed it anew.
class TTurnOffForm : public QDialog {
    Q_OBJECT

public:
    TTurnOffForm(PowerControl& power, GestioneLingua& lingua, QWidget* mainWindow);

    int secondiRimanenti() const { return SecondiRimanenti; }

    // One tick of `TimerTurnOff`, which runs it every second while counting.
    void TimerTurnOffTimer();

    // Escape and the desktop's close request act as the cancel button, and
    // like it do nothing while it is disabled.
    void reject() override;

Q_SIGNALS:
    // The power-off was refused or not answered.
    void powerOffFailed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FormCreate();
    void FormShow();
    void BtnAnnullaTurnOffClick();
    void siLang1ChangeLanguage();
    void UpdateStrings();
    void showSecondsLeft();
    void requestPowerOff();
    void waitForAnswer();
    void answered(int request, bool accepted);
    void giveUp(const char* logLine, const char* messageId);
    void showFailure();

    PowerControl& power_;
    QWidget* mainWindow_;

    QLabel* Label1 = nullptr;
    QLabel* LblSecRim = nullptr;
    QPushButton* BtnAnnullaTurnOff = nullptr;
    QTimer* TimerTurnOff = nullptr;
    SiLang* siLang1 = nullptr;

    QString XsecSpegnim;
    const char* failureId_ = nullptr;
    int SecondiRimanenti = 10;
    // Which request an answer belongs to: one given up on, or made before a
    // cancel, is no longer listened to.
    int request_ = 0;
    bool requestPending_ = false;
    int secondsWaited_ = 0;
};

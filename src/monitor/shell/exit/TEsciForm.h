#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "StoredExitPassword.h"

class GestioneLingua;
class Prompts;
class QCheckBox;
class QLineEdit;
class QPushButton;
class SettingsStore;
class SiLang;

// Asked before the main window closes: exit, hide in the notification area
// or go on. An optional exit password guards the exit, and guards itself: the
// switch can be turned and the password reset only with the password typed.
// Created once and shown again for every close request; close it with
// close() or reject() so that its values are stored.
class TEsciForm : public QDialog {
    Q_OBJECT

public:
    // `anyIconSwitchOn` tells whether a notification-area icon is switched
    // on; without one the main window could not come back from hiding.
    TEsciForm(SettingsStore& store, Prompts& prompts, GestioneLingua& lingua, QWidget* mainWindow,
              std::function<bool()> anyIconSwitchOn);

    // Once the program's log is open: the stored exit password.
    void FormCreate();

    // Set by "Esci"; the program is closing from then on.
    bool UscitaConfermata() const { return uscitaConfermata_; }

    void done(int result) override;

signals:
    // "Riduci ad icona": the main window hides in the notification area; the
    // dialog stays open.
    void minimiseRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void FormClose();
    void btnExitClick();
    void btnIconClick();
    void btAnnulaClick();
    void ChkExitPasswordClick(bool checked);
    void btnResetClick();
    void siLang1ChangeLanguage();
    void UpdateStrings();
    void inform(const QString& text);

    SettingsStore& store_;
    Prompts& prompts_;
    QWidget* mainWindow_;
    std::function<bool()> anyIconSwitchOn_;

    QPushButton* btnExit = nullptr;
    QPushButton* btnIcon = nullptr;
    QPushButton* btAnnula = nullptr;
    QCheckBox* ChkExitPassword = nullptr;
    QLineEdit* ExitPassword = nullptr;
    QPushButton* btnReset = nullptr;
    SiLang* siLang1 = nullptr;

    QString strsNoPassword;
    QString strsWrongPasswordApp;
    QString strsWrongPasswordPref;
    QString strsWrongPasswordReset;

    StoredExitPassword PasswordUscita;
    bool uscitaConfermata_ = false;
};

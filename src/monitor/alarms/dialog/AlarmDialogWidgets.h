#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "LimitedMemo.h"
#include "common/widgets/RoundLed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

// Every named element of the alarm settings dialog. Each object's objectName
// is its member's name, which is also its identifier in the translation
// table. The dialog owns them all; this struct only points at them.
struct AlarmDialogWidgets {
    QTabWidget* AdvOfficePager1 = nullptr;
    QPushButton* OK = nullptr;

    // Page "Impostazioni Allarmi".
    QWidget* AdvOfficePage1 = nullptr;
    QCheckBox* CheckAllarme = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* IntervalloAllarme = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* AdvOfSel_h = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* AdvOfSel_m = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* AdvOfSel_s = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LabelIntervallo = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* LimiteTempMin = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* LimiteTempMax = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* LimiteRHMin = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* LimiteRHMax = nullptr;
    QCheckBox* chkEmailFunzionamRegolare = nullptr;
    QComboBox* AdvOfSel_htipo_emailok = nullptr;
    QComboBox* AdvOfSel_h_emailok = nullptr;
    QLabel* Label23 = nullptr;
    QCheckBox* ChkEmailOK = nullptr;
    QCheckBox* ChkShutDown = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* EditTempShutdown = nullptr;
    QLabel* Label11 = nullptr;
    QCheckBox* ChkStartProgr = nullptr;
    QLineEdit* EditTempStartApp = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* EditStartProgr = nullptr;
    QToolButton* BtnStartProgr = nullptr;
    QCheckBox* chkPopUp = nullptr;
    QCheckBox* chkSMS = nullptr;

    // Page "Impostazioni eMail".
    QWidget* AdvOfficePage2 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* LblSMTP = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* LblPorta = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* Lblusername = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Lblpassword = nullptr;
    QLabel* Label17 = nullptr;
    QComboBox* cmbAuth = nullptr;
    QLabel* Label18 = nullptr;
    QComboBox* cmbSSL = nullptr;
    QCheckBox* chkSavePassword = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* LblFrom = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* LblDest = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* LblOggetto = nullptr;
    QLabel* Label22 = nullptr;
    QPlainTextEdit* TestoEmail = nullptr;
    QLabel* Label24 = nullptr; // placeholder legend
    QLabel* Label25 = nullptr;
    RoundLed* shStatoEmail = nullptr;
    QPlainTextEdit* StatusMemo = nullptr;
    QPushButton* InviaEmail = nullptr;

    // Page "SMS".
    QWidget* AdvOfficePage3 = nullptr;
    QLabel* Label26 = nullptr;
    QLineEdit* lblUserSMS = nullptr;
    QLabel* Label27 = nullptr;
    QLineEdit* lblPasswordSMS = nullptr;
    QCheckBox* chkSavePasswordSMS = nullptr;
    QLabel* Label28 = nullptr;
    QLineEdit* edtMittenteSMS = nullptr;
    QLabel* Label29 = nullptr;
    QLineEdit* edtDestSMS = nullptr;
    QLabel* Label30 = nullptr;
    LimitedMemo* TestoSMS = nullptr;
    QLabel* lblNumChar = nullptr;
    QLabel* Label31 = nullptr; // placeholder legend
    QPushButton* InviaSMS = nullptr;
    QPushButton* btnCreditoSMS = nullptr;
    QLabel* Label32 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
};

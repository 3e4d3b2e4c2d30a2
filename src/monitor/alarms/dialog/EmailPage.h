#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "common/settings/SettingsGroup.h"
#include "common/widgets/RoundLed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

// The designed texts of the e-mail template.
QString DefaultEmailSubject();
QString DefaultEmailBody();

// The controls of the page "Impostazioni eMail". The page owns them; this struct
// only points at them.
struct EmailPageWidgets {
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
};

// The page "Impostazioni eMail": its controls, in their designed state, and its
// part of the alarm group.
class EmailPage : public QWidget {
    Q_OBJECT

public:
    explicit EmailPage(QWidget* parent = nullptr);

    const EmailPageWidgets& widgets() const { return w_; }

    // Declares the page's values of the alarm group.
    void declareSettings(SettingsGroup& group) const;

private:
    EmailPageWidgets w_;
};

#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "LimitedMemo.h"
#include "common/settings/SettingsGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>

// The designed text of the SMS template.
QString DefaultSmsText();

// The controls of the page "SMS". The page owns them; this struct
// only points at them.
struct SmsPageWidgets {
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

// The page "SMS": its controls, in their designed state, and its
// part of the alarm group.
class SmsPage : public QWidget {
    Q_OBJECT

public:
    explicit SmsPage(QWidget* parent = nullptr);

    const SmsPageWidgets& widgets() const { return w_; }

    // Declares the page's values of the alarm group.
    void declareSettings(SettingsGroup& group) const;

private:
    SmsPageWidgets w_;
};

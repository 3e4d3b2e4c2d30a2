#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "common/settings/SettingsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

// The controls of the page "Impostazioni Allarmi". The page owns them; this struct
// only points at them.
struct AlarmsPageWidgets {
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
    QCheckBox* ChkSensoreSilenzioso = nullptr;
};

// The page "Impostazioni Allarmi": its controls, in their designed state, and its
// part of the alarm group.
class AlarmsPage : public QWidget {
    Q_OBJECT

public:
    explicit AlarmsPage(QWidget* parent = nullptr);

    const AlarmsPageWidgets& widgets() const { return w_; }

    // The pop-up switch, the other switches and the wait, then the limits.
    // Tells whether the pop-up switch was stored.
    // Declares the page's values of the alarm group.
    void declareSettings(SettingsGroup& group) const;

private:
    AlarmsPageWidgets w_;
};

#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "common/widgets/StatusShape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

// The controls of the page "Web && App": the cloud account's login, the
// sensor code and what is sent.
struct CloudWidgets {
    QGroupBox* AdvToolBar11 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* WebUsername = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* WebPassword = nullptr;
    StatusShape* shStatoLogin = nullptr;
    QPushButton* btnLogin = nullptr;
    QProgressBar* ProgressBarLogin = nullptr;
    QTimer* TimerProgressBarLogin = nullptr;
    QGroupBox* AdvToolBar18 = nullptr;
    QCheckBox* chkSendWeb = nullptr;
    QCheckBox* chkAbilitaPush = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CodiceSens = nullptr;
    StatusShape* shStatoSens = nullptr;
    QPushButton* btnVerifica = nullptr;
};

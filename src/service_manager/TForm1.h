#pragma once

#include "ServiceSetup.h"

#include <QWidget>

#include <functional>

class Prompts;
class QLabel;
class QPushButton;
class QTimer;
class RoundLed;
class Shell;
class SystemdServices;

// The service manager's window: shows every two seconds whether the
// monitor's service is installed and running, installs, removes, starts and
// stops it, hands it the user's settings and opens its autosave file.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(ServiceSetup setup, SystemdServices& services, Prompts& prompts, Shell& shell,
           QWidget* parent = nullptr);

    void FormCreate();

    void Timer1Timer();
    void btnRefreshClick();
    void btnStartClick();
    void btnStopClick();
    void btnInstallClick();
    void btnRemoveClick();
    void btnCopySettingClick();
    void btnOpenAutosaveClick();

    QLabel* StaticText1 = nullptr;
    RoundLed* iLedServiceStatus = nullptr;
    QLabel* txtServiceStatus = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnInstall = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnCopySetting = nullptr;
    QPushButton* btnOpenAutosave = nullptr;
    QTimer* Timer1 = nullptr;

    // How long Apply Setting waits for a stopped service to end.
    static constexpr int StopWaitMs = 15000;

private:
    void buildWidgets();
    void connectHandlers();
    void RefreshStatus(bool force);
    QString statusText(bool running, bool installed) const;
    QString settingsCopyReport() const;
    void CopySettings(bool show);
    // Starts or stops the service with its log line and the wait cursor; an
    // error is shown and gives false.
    bool controlService(bool start);
    void applySettings(bool restart);
    // Calls `next` once the service has stopped, or once the wait is over.
    void afterServiceStopped(std::function<void()> next);
    void showMessage(const QString& text);

    ServiceSetup setup_;
    SystemdServices& services_;
    Prompts& prompts_;
    Shell& shell_;
    bool running_ = false;
    bool installed_ = false;
};

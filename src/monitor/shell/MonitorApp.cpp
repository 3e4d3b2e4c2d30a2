#include "MonitorApp.h"

#include "TMainForm.h"
#include "exit/TEsciForm.h"
#include "monitor/alarms/AlarmLink.h"

MonitorApp::MonitorApp(const Platform& platform)
    : MonitorApp(platform, SettingsStore().filePath()) {}

MonitorApp::MonitorApp(const Platform& platform, const QString& settingsFile)
    : platform_(platform)
    , store_(settingsFile) {}

MonitorApp::~MonitorApp() = default;

// Every window exists with the main one; what they read at start follows the
// main window's creation in the order the log has always shown.
bool MonitorApp::start() {
    main_ = std::make_unique<TMainForm>(platform_, store_, lingua_);
    const bool shown = main_->TextTrayTempStartup();
    main_->FormCreate();
    main_->alarms().FormCreate();
    main_->exitDialog().FormCreate();
    return shown;
}

TEsciForm& MonitorApp::exitDialog() {
    return main_->exitDialog();
}

TDispInfoForm& MonitorApp::deviceDialog() {
    return main_->deviceDialog();
}

TAllarmeForm& MonitorApp::alarmDialog() {
    return main_->alarms().dialog();
}

TTurnOffForm& MonitorApp::turnOffDialog() {
    return main_->alarms().countdown();
}

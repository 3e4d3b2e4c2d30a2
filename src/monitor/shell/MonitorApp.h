#pragma once

#include "common/lang/GestioneLingua.h"
#include "common/settings/SettingsStore.h"
#include "platform/Platform.h"

#include <memory>

class TAllarmeForm;
class TDispInfoForm;
class TEsciForm;
class TMainForm;
class TTurnOffForm;

// The monitor's windows, created at start and kept for the whole run.
class MonitorApp {
public:
    explicit MonitorApp(const Platform& platform);
    MonitorApp(const Platform& platform, const QString& settingsFile);
    ~MonitorApp();

    // Runs the start-up: the log, the start-hidden decision, the main
    // window's creation, then what the other windows read at start. Returns
    // whether the main window is to be shown.
    bool start();

    TMainForm& mainForm() { return *main_; }
    TEsciForm& exitDialog();
    TDispInfoForm& deviceDialog();
    TAllarmeForm& alarmDialog();
    TTurnOffForm& turnOffDialog();
    SettingsStore& store() { return store_; }
    GestioneLingua& lingua() { return lingua_; }

private:
    Platform platform_;
    SettingsStore store_;
    GestioneLingua lingua_;
    std::unique_ptr<TMainForm> main_;
};

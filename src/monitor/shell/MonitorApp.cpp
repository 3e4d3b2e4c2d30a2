#include "MonitorApp.h"

#include "TMainForm.h"
#include "exit/TEsciForm.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/sensor/TDispInfoForm.h"

MonitorApp::MonitorApp(const Platform& platform)
    : MonitorApp(platform, SettingsStore().filePath()) {}

MonitorApp::MonitorApp(const Platform& platform, const QString& settingsFile)
    : platform_(platform)
    , store_(settingsFile) {}

MonitorApp::~MonitorApp() = default;

bool MonitorApp::start() {
    main_ = std::make_unique<TMainForm>(platform_, store_, lingua_);
    const bool shown = main_->TextTrayTempStartup();
    main_->FormCreate();
    deviceInfo_ = std::make_unique<TDispInfoForm>(main_.get(), &lingua_);
    main_->setDeviceDialog(deviceInfo_.get());
    exit_ = std::make_unique<TEsciForm>(store_, *platform_.prompts, lingua_, main_.get());
    exit_->setIconSwitches([this] { return main_->tray().anySwitchOn(); });
    QObject::connect(exit_.get(), &TEsciForm::minimiseRequested, &main_->tray(),
                     &TrayPresence::NascondiFinestra1Click);
    main_->setExitDialog(exit_.get());
    return shown;
}

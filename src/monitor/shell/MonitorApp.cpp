#include "MonitorApp.h"

#include "TMainForm.h"
#include "exit/TEsciForm.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/alarms/shutdown/TTurnOffForm.h"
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
    alarm_ = std::make_unique<TAllarmeForm>(store_, *platform_.prompts, *platform_.shell,
                                            *platform_.clock, lingua_, main_->sensorLink().lettura,
                                            main_.get(), main_->alarms().dialogLinks());
    exit_ = std::make_unique<TEsciForm>(store_, *platform_.prompts, lingua_, main_.get());
    exit_->setIconSwitches([this] { return main_->tray().anySwitchOn(); });
    QObject::connect(exit_.get(), &TEsciForm::minimiseRequested, &main_->tray(),
                     &TrayPresence::NascondiFinestra1Click);
    main_->setExitDialog(exit_.get());
    turnOff_ = std::make_unique<TTurnOffForm>(*platform_.power, lingua_, main_.get());
    main_->alarms().attach(alarm_.get(), turnOff_.get());
    return shown;
}

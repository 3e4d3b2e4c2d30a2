#pragma once

#include "CloudPush.h"
#include "MainStrings.h"
#include "StatusNotes.h"
#include "mainwindow/MainWidgets.h"
#include "monitor/alarms/webhook/WebhookSettingsGroup.h"
#include "monitor/mqtt/MqttSettings.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/hid/HidDevice.h"
#include "platform/Platform.h"
#include "update/UpdateSource.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class Acquisition;
class AlarmLink;
class AlarmStateShown;
class CloudLink;
class DeviceDiscovery;
class GestioneLingua;
class HelpActions;
class HidController;
class HistoryChart;
class MainSettings;
class MeasurementLog;
class MonitorMetrics;
class MqttLink;
class ReadingPipeline;
class ReadingViews;
class SensorCommand;
class SensorSilence;
class SettingsStore;
class SiLang;
class TDispInfoForm;
class WaitingMessages;
class AutoUpdate;
class TAboutForm;
class TUpdateForm;
class TEsciForm;
class TDomoticaForm;
class TrayPresence;
class UnitSwitch;

// The monitor's main window. It builds its controls and hands them to the
// rooms that own their behaviour; here only the window's own life remains:
// start-up, language, showing, resizing and closing.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(const Platform& platform, SettingsStore& store, GestioneLingua& lingua,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // Runs before the window is created: opens the log and decides whether
    // the window starts shown (true) or hidden in the notification area.
    bool TextTrayTempStartup();
    void FormCreate();

    void HidCtlDeviceData(HidDevice* device, quint8 reportId, const quint8* data, quint16 size);
    // The desktop session ends or the system asks the program to stop: end
    // at once, without asking and without saving the settings; a running
    // autosave first writes the memo's newest lines.
    void EndSession();

    // What the program and the tests reach that is no child object of the
    // window; its rooms are found among its children.
    const MainWidgets& widgets() const { return w_; }
    const SensorLinkState& sensorLink() const { return link_.state(); }
    SensorLink& link() { return link_; }
    const MainStrings& strings() const { return strings_; }
    AlarmLink& alarms() { return *alarms_; }
    TDispInfoForm& deviceDialog() { return *deviceDialog_; }
    TEsciForm& exitDialog() { return *exitDialog_; }
    WaitingMessages& waitingMessages() { return *waiting_; }

Q_SIGNALS:
    // The program is to end now.
    void ended();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    HidDevice::DataHandler dataHandler();
    UpdateSource updateSource() const;
    void wireControls();
    void wireSensorLink();
    void wireAlarms();
    void wireCloud();
    void wireDeliveries();
    void wireReadings();
    // Every accepted reading, step by step.
    void handleReading(const SensorReading& reading);
    void setInitialState();
    void centreOnScreen();
    bool FormCloseQuery();
    void FormClose();
    void ExitBtnClick();
    void UpdateStrings();
    void cmdLinguaChange(int index);
    void ChkAutoUpdateClick();
    void Informazioni2Click();
    void Informazioni1Click();
    void AdvBtnUpdateClick();
    void wireUpdates();
    void AdvBtnServizioClick();
    void startHub();

    Platform platform_;
    SettingsStore& store_;
    GestioneLingua& lingua_;
    MainWidgets w_;
    MainStrings strings_;
    SensorLink link_;
    // The home-automation values in force, read and written with the rest.
    MqttSettings mqttSettings_;
    WebhookSettings webhookSettings_;
    // The rooms, each made after what it is given. The QObjects among them
    // are children of the window.
    SiLang* siLang1;
    MeasurementLog* log_;
    HistoryChart* chart_;
    TrayPresence* tray_;
    CloudLink* cloud_;
    CloudPush push_;
    ReadingPipeline* pipeline_;
    MonitorMetrics* metrics_;
    MqttLink* mqtt_;
    MainSettings* settings_;
    ReadingViews* views_;
    UnitSwitch* units_;
    HelpActions* help_;
    HidController* HidCtl_;
    TDispInfoForm* deviceDialog_;
    Acquisition* acquisition_;
    SensorCommand* command_;
    DeviceDiscovery* discovery_;
    SensorSilence* silence_;
    AlarmLink* alarms_;
    StatusNotes notes_;
    WaitingMessages* waiting_;
    AlarmStateShown* alarmState_;
    TDomoticaForm* hubForm_;
    TEsciForm* exitDialog_;
    TAboutForm* aboutBox_;
    TUpdateForm* updateWizard_;
    AutoUpdate* autoUpdate_;
    bool startsVisible_ = true;
    bool ending_ = false;
};

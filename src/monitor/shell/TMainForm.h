#pragma once

#include "MainStrings.h"
#include "mainwindow/MainWidgets.h"
#include "monitor/sensor/SensorLink.h"
#include "platform/Platform.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class Acquisition;
class AlarmLink;
class CloudLink;
class CloudPush;
class DeviceDiscovery;
class GestioneLingua;
class HelpActions;
class HidController;
class HistoryChart;
class MainSettings;
class MeasurementLog;
class MonitorMetrics;
class ReadingPipeline;
class ReadingViews;
class SensorCommand;
class SettingsStore;
class SiLang;
class TDispInfoForm;
class AutoUpdate;
class TAboutForm;
class TUpdateForm;
class TEsciForm;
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
    // at once, without asking and without saving.
    void EndSession();

    const MainWidgets& widgets() const { return w_; }
    const SensorLinkState& sensorLink() const { return link_.state(); }
    SensorLink& link() { return link_; }
    const MainStrings& strings() const { return strings_; }
    MainSettings& settings() { return *settings_; }
    ReadingPipeline& pipeline() { return *pipeline_; }
    TrayPresence& tray() { return *tray_; }
    MeasurementLog& measurementLog() { return *log_; }
    HistoryChart& chart() { return *chart_; }
    Acquisition& acquisition() { return *acquisition_; }
    DeviceDiscovery& discovery() { return *discovery_; }
    SensorCommand& sensorCommand() { return *command_; }
    AlarmLink& alarms() { return *alarms_; }
    CloudLink& cloud() { return *cloud_; }
    MonitorMetrics& metrics() { return *metrics_; }
    TDispInfoForm& deviceDialog() { return *deviceDialog_; }
    TEsciForm& exitDialog() { return *exitDialog_; }
    TAboutForm& aboutBox() { return *aboutBox_; }
    TUpdateForm& updateWizard() { return *updateWizard_; }
    bool startsVisible() const { return startsVisible_; }

Q_SIGNALS:
    // The program is to end now.
    void ended();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void wireControls();
    void wireSensorLink();
    void wireAlarms();
    void wireCloud();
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

    Platform platform_;
    SettingsStore& store_;
    GestioneLingua& lingua_;
    MainWidgets w_;
    MainStrings strings_;
    SensorLink link_;
    SiLang* siLang1;
    MainSettings* settings_;
    ReadingPipeline* pipeline_;
    MonitorMetrics* metrics_;
    ReadingViews* views_;
    TrayPresence* tray_;
    HelpActions* help_;
    MeasurementLog* log_;
    HistoryChart* chart_;
    UnitSwitch* units_;
    HidController* HidCtl_;
    Acquisition* acquisition_;
    DeviceDiscovery* discovery_;
    SensorCommand* command_;
    AlarmLink* alarms_;
    CloudLink* cloud_;
    std::unique_ptr<CloudPush> push_;
    TEsciForm* exitDialog_;
    TAboutForm* aboutBox_;
    TUpdateForm* updateWizard_;
    AutoUpdate* autoUpdate_;
    TDispInfoForm* deviceDialog_;
    bool startsVisible_ = true;
    bool ending_ = false;
};

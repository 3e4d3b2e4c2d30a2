/*
 * Builds the main window, joins the signals of its rooms and runs the window's life from start-up
 * to exit. A reading comes in from the HID read path through HidCtlDeviceData to the pipeline, and
 * an accepted one returns through the sensor link to handleReading, which passes it to the views,
 * the cloud and the alarms. The rooms share the controls in w_, the texts in strings_ and the
 * sensor state in link_. TextTrayTempStartup must run before FormCreate: it opens the log and sets
 * startsVisible_, which FormCreate writes out. Closing goes through closeEvent, EndSession or
 * both.
 */
#include "TMainForm.h"

#include "AlarmStateShown.h"
#include "BuildSettings.h"
#include "CloudPush.h"
#include "HelpActions.h"
#include "WaitingMessages.h"
#include "about/TAboutForm.h"
#include "automation/TDomoticaForm.h"
#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/OfficeStatusBar.h"
#include "common/widgets/RoundLed.h"
#include "exit/TEsciForm.h"
#include "mainwindow/MainWindowBuilder.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/evaluation/AlarmEvaluation.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/alarms/sms/SmsDispatch.h"
#include "monitor/alarms/webhook/WebhookDispatch.h"
#include "monitor/cloud/CloudLink.h"
#include "monitor/display/HistoryChart.h"
#include "monitor/display/MeasurementLog.h"
#include "monitor/display/ReadingViews.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"
#include "monitor/display/TimeWindow.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/metrics/MonitorMetrics.h"
#include "monitor/mqtt/MqttLink.h"
#include "monitor/sensor/Acquisition.h"
#include "monitor/sensor/DeviceDiscovery.h"
#include "monitor/sensor/ReadingPipeline.h"
#include "monitor/sensor/SensorCommand.h"
#include "monitor/sensor/SensorSilence.h"
#include "monitor/sensor/TDispInfoForm.h"
#include "monitor/sensor/UnitSwitch.h"
#include "monitor/sensor/hid/HidController.h"
#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "settings/MainSettings.h"
#include "update/AutoUpdate.h"
#include "update/TUpdateForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QSysInfo>
#include <QTabWidget>
#include <QTimer>

namespace {

// True is logged as -1, not as 1; anything that searches the log for these values depends on it.
QString logBool(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// The kernel's version as major.minor.build, the closest match to the
// system version the log has always carried.
QString systemVersion() {
    // The third number is optional and whatever follows the match is ignored: "6.8.0-45-generic"
    // gives 6.8.0, and "6.8" gives 6.8.0 as well because the missing build becomes 0.
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"))
                           .match(QSysInfo::kernelVersion());
    // A kernel version that does not begin with two numbers joined by a point is logged as 0.0.0
    // rather than left out.
    if (!match.hasMatch())
        return QStringLiteral("0.0.0");
    const QString build = match.captured(3).isEmpty() ? QStringLiteral("0") : match.captured(3);
    return match.captured(1) + QLatin1Char('.') + match.captured(2) + QLatin1Char('.') + build;
}

} // namespace

// Every room is made in the order its members are declared, each after what
// it is given; then the rooms are wired.
TMainForm::TMainForm(const Platform& platform, SettingsStore& store, GestioneLingua& lingua,
                     QWidget* parent)
    : QMainWindow(parent)
    , platform_(platform)
    , store_(store)
    , lingua_(lingua)
    , w_(BuildMainWindow(this, *platform.clock))
    , siLang1(new SiLang(this, WindowTable(QStringLiteral("TMainForm")), &lingua_))
    , log_(new MeasurementLog(w_, link_.state(), strings_.display, *platform.prompts,
                              *platform.shell, this))
    , chart_(new HistoryChart(w_, link_.state(), strings_.display, store_, *platform.prompts,
                              *platform.clock, this))
    , tray_(new TrayPresence({this, w_.TextTrayTemp, w_.TextTrayRH, w_.CheckTempTrayIcon,
                              w_.CheckRHTrayIcon, w_.ChkAvviaRidotto, w_.MostraFinestra1,
                              w_.NascondiFinestra1},
                             store_, this))
    , cloud_(new CloudLink(w_, strings_.cloud, link_.state().lettura, *platform.prompts,
                           *platform.clock, this))
    , push_(*cloud_)
    , pipeline_(new ReadingPipeline(w_, link_, *platform.clock, this))
    , metrics_(new MonitorMetrics(link_, *pipeline_, this))
    , mqtt_(new MqttLink(link_, this))
    , settings_(new MainSettings(w_, store_, *tray_, *chart_, *log_, *cloud_, *metrics_,
                                 mqttSettings_, webhookSettings_, this))
    , views_(new ReadingViews(w_, strings_.display, link_, *chart_, *tray_, this))
    , units_(new UnitSwitch(w_, link_, this))
    , help_(new HelpActions(
          *platform.shell, *platform.prompts, strings_, [this] { return lingua_.activeLanguage(); },
          this))
    , HidCtl_(new HidController(platform.hid, this))
    , deviceDialog_(new TDispInfoForm(this, &lingua_))
    , acquisition_(new Acquisition(w_, link_, strings_.sensor, *platform.clock, *platform.prompts,
                                   *deviceDialog_, dataHandler(), this))
    , command_(new SensorCommand(
          w_, link_, *platform.prompts, dataHandler(),
          [this] { return acquisition_->isAcquiring(); }, this))
    , discovery_(new DeviceDiscovery(w_, link_, strings_.sensor, *HidCtl_, *deviceDialog_,
                                     *acquisition_, this))
    , silence_(new SensorSilence(link_, *platform.clock, *w_.TrackBarRitardo, this))
    , alarms_(new AlarmLink(w_, link_.state(), strings_.alarms, store_, platform_, lingua_, push_,
                            this, this))
    , notes_(*w_.AdvOfficeStatusBar1)
    , waiting_(new WaitingMessages(notes_, *metrics_, strings_, this))
    , alarmState_(new AlarmStateShown(alarms_->evaluation(), link_, *views_, notes_,
                                      strings_.alarms, *platform.clock, this))
    , hubForm_(new TDomoticaForm(*mqtt_, mqttSettings_, alarms_->webhook(), webhookSettings_,
                                 store_, lingua_, this))
    , exitDialog_(new TEsciForm(store_, *platform.prompts, lingua_, this,
                                [this] { return tray_->anySwitchOn(); }))
    , aboutBox_(new TAboutForm(*platform.shell, *platform.prompts, lingua_, this))
    , updateWizard_(new TUpdateForm(updateSource(), *platform.shell, lingua_, this))
    , autoUpdate_(new AutoUpdate(
          *w_.TimerAutoUpdate, updateSource(), *platform.prompts,
          [this] { return strings_.strsAggiornamento; }, this)) {
    // The object names let the window and the controller be found by name through Qt's object
    // tree.
    setObjectName(QStringLiteral("TMainForm"));
    HidCtl_->setObjectName(QStringLiteral("HidCtl"));
    // Signals are joined only after the whole member list is built, because the wiring reaches
    // rooms made late in it, such as alarms_, waiting_ and updateWizard_.
    wireSensorLink();
    wireAlarms();
    wireCloud();
    wireDeliveries();
    wireReadings();
    wireControls();
    wireUpdates();
}

// The read threads end while everything their reports reach still exists.
TMainForm::~TMainForm() {
    // Left to its QObject parent, the controller would be deleted in the base class destructor,
    // after link_, w_ and the other value members are gone. Deleting it here also takes it out of
    // the window's child list, so it is not deleted twice.
    delete HidCtl_;
}

void TMainForm::wireControls() {
    // The exit dialog can ask for minimising instead of leaving; the tray then hides the window
    // through the same slot as its own menu entry would name.
    connect(exitDialog_, &TEsciForm::minimiseRequested, tray_,
            &TrayPresence::NascondiFinestra1Click);
    aboutBox_->FormCreate();
    connect(w_.AdvBtnInfo, &QAbstractButton::clicked, this, &TMainForm::Informazioni1Click);
    w_.AdvBtnInfo->setEnabled(true);
    connect(w_.AdvBtnDomotica, &QAbstractButton::clicked, hubForm_, &TDomoticaForm::openForm);
    w_.AdvBtnDomotica->setEnabled(true);
    connect(w_.ExitBtn, &QAbstractButton::clicked, this, &TMainForm::ExitBtnClick);
    connect(w_.Esci1, &QAction::triggered, this, &TMainForm::ExitBtnClick);
    // This signal also fires when code changes the index, not just when the user picks an entry,
    // so cmdLinguaChange must cope with being called while settings are loaded.
    connect(w_.cmdLingua, &QComboBox::currentIndexChanged, this, &TMainForm::cmdLinguaChange);
    // The clicked signal follows a user's click and not setChecked, so loading the stored tick
    // does not write it straight back.
    connect(w_.ChkAutoUpdate, &QAbstractButton::clicked, this, &TMainForm::ChkAutoUpdateClick);
    // The builder leaves action buttons disabled until something answers them.
    const auto wire = [this](QAbstractButton* button, void (HelpActions::*action)()) {
        // The button is enabled in the same step as it is connected, so a button passed through
        // here cannot be pressed without effect.
        connect(button, &QAbstractButton::clicked, help_, action);
        button->setEnabled(true);
    };
    wire(w_.AdvGlowManuale, &HelpActions::Guida1Click);
    wire(w_.AdvBtnGuida, &HelpActions::Guidainlinea1Click);
    wire(w_.AdvBtnEmail, &HelpActions::Contatti1Click);
    wire(w_.AdvBtnWeb, &HelpActions::AdvBtnWebClick);
    // The strings are reloaded before the gauges repaint; in the other order they could be drawn
    // once more with the old texts.
    connect(siLang1, &SiLang::ChangeLanguage, this, [this] {
        UpdateStrings();
        w_.vrThermoMeterTemp->update();
        w_.vrThermoMeterRH->update();
    });
}

// The controller's first device change arrives once the event loop runs,
// by which time the rooms below are wired.
HidDevice::DataHandler TMainForm::dataHandler() {
    // The handler captures the window alone and looks up the pipeline when a report arrives.
    // Acquisition and SensorCommand receive equal handlers, so reports from either path enter the
    // program at the same method.
    return [this](HidDevice* device, quint8 reportId, const quint8* bytes, quint16 size) {
        HidCtlDeviceData(device, reportId, bytes, size);
    };
}

void TMainForm::wireSensorLink() {
    // The pipeline does not write to the sensor itself: it signals the interval and the
    // self-heating flag, and the command room packs the two into one command and sends it.
    connect(pipeline_, &ReadingPipeline::intervalCorrection, command_,
            [this](quint8 interval, bool selfHeating) {
                command_->InviaAlSensore(TwoByteCommand(interval, selfHeating));
            });
    connect(w_.AdvGlowButton2, &QAbstractButton::clicked, this, &TMainForm::Informazioni2Click);
    w_.AdvGlowButton2->setEnabled(true);
}

void TMainForm::wireAlarms() {
    // The tray icon gets its other notification route before the balloon signal is connected, so
    // the first balloon can already use it.
    w_.TextTrayTemp->setFallbackNotifications(platform_.notifications);
    connect(&alarms_->evaluation(), &AlarmEvaluation::balloonWanted, w_.TextTrayTemp,
            &TextTrayIcon::showBalloon);
    // Silence and its end are reported to the evaluation by separate signals, which lets it treat
    // the loss of the sensor alongside the limits.
    connect(silence_, &SensorSilence::silent, &alarms_->evaluation(),
            &AlarmEvaluation::sensorSilent);
    connect(silence_, &SensorSilence::reportsAgain, &alarms_->evaluation(),
            &AlarmEvaluation::sensorReportsAgain);
    // The alarms need just the direction of the change, so the lambda reduces the change record to
    // one flag.
    connect(&link_, &SensorLink::unitChanged, alarms_,
            [this](const UnitChange& change) { alarms_->unitChanged(change.toFahrenheit); });
    connect(w_.AdvBtnImpostazioni, &QAbstractButton::clicked, alarms_, &AlarmLink::openDialog);
    w_.AdvBtnImpostazioni->setEnabled(true);
    connect(w_.AdvBtnServizio, &QAbstractButton::clicked, this, &TMainForm::AdvBtnServizioClick);
    w_.AdvBtnServizio->setEnabled(true);
    // One check of the limits feeds both the metrics and MQTT, which keeps the two in agreement.
    // The four flags go by position, temperature high and low, then humidity high and low;
    // swapping two would still compile and report the wrong alarm.
    connect(
        &alarms_->evaluation(), &AlarmEvaluation::limitsChecked, metrics_,
        [this](const LimitStates& s) {
            metrics_->setAlarms(s.temperatureHigh, s.temperatureLow, s.humidityHigh, s.humidityLow);
            mqtt_->setAlarms(s.temperatureHigh, s.temperatureLow, s.humidityHigh, s.humidityLow);
        });
    connect(&alarms_->emails(), &EmailDispatch::sendEnded, metrics_, &MonitorMetrics::emailEnded);
    connect(&alarms_->sms(), &SmsDispatch::smsEnded, metrics_, &MonitorMetrics::smsEnded);
}

void TMainForm::wireCloud() {
    // The measurement log takes the sensor code from the cloud room by signal, so neither room has
    // to know the other.
    connect(cloud_, &CloudLink::sensorCodeChanged, log_, &MeasurementLog::setSensorCode);
    connect(cloud_, &CloudLink::pushEnded, metrics_, &MonitorMetrics::pushEnded);
}

void TMainForm::wireDeliveries() {
    // Each queue is paired with the delivery kind under which the metrics count it. The four calls
    // must come before waiting_->start in FormCreate, which resumes just the queues registered by
    // then.
    waiting_->watch(alarms_->emails().pending(), MetricsSnapshot::EmailDelivery);
    waiting_->watch(alarms_->sms().pending(), MetricsSnapshot::SmsDelivery);
    waiting_->watch(cloud_->pending(), MetricsSnapshot::PushDelivery);
    waiting_->watch(alarms_->webhook().pending(), MetricsSnapshot::WebhookDelivery);
}

void TMainForm::wireReadings() {
    // The connection is made once for the window's life; handleReading then fixes the order of the
    // steps, which separate connections to each room would leave to the order of connecting.
    connect(&link_, &SensorLink::readingArrived, this, &TMainForm::handleReading);
    connect(&link_, &SensorLink::modelShown, views_, &ReadingViews::showModel);
}

// The order of the steps is the program's promise: what a reading shows,
// the sensor's own follow-up, its upload, then the alarms on what was shown,
// and last the end of a silence, so that a reading past the limits is not
// held back by the news that the sensor reports again.
void TMainForm::handleReading(const SensorReading& reading) {
    views_->show(reading);
    pipeline_->finishReading(reading);
    // The upload takes the alarm temperature maximum and minimum as they stand at this reading, so
    // a limit changed in between goes out with the next upload.
    if (cloud_->uploadWanted())
        cloud_->InviaDatiWeb(alarms_->temperatureMax(), alarms_->temperatureMin());
    alarms_->ControllaAllarmi();
    silence_->heard(reading);
}

void TMainForm::Informazioni2Click() {
    // exec opens the dialog modally and returns when it closes; the dialog object stays and is
    // used again.
    deviceDialog_->exec();
}

void TMainForm::Informazioni1Click() {
    aboutBox_->exec();
}

// Checks look where the stored update address says, the maker's address
// when it is empty, and trust only what the maker's key of this build signed.
UpdateSource TMainForm::updateSource() const {
    // The function returned reads the settings anew on each call, so the wizard and the automatic
    // check, which both hold one, pick up a changed address without a restart. It uses members of
    // the window and must not be called once the window is gone.
    return [this] {
        const auto key = store_.open();
        // A store that cannot be opened and a value that is missing both end as an empty text,
        // which selects the address built into the program.
        const QString stored =
            key ? key->readText(MonitorValues::UpdateUrl).value_or(QString()) : QString();
        UpdateChecker::Settings settings;
        settings.controlUrl =
            QUrl(stored.isEmpty() ? QString::fromUtf8(Build::UpdateUrl) : stored.trimmed());
        settings.publicKey = QByteArray::fromHex(Build::UpdatePublicKey);
        // If the built-in version text cannot be parsed, a default ProgramVersion stands for the
        // running one instead of stopping the check.
        settings.running =
            ProgramVersion::parse(QString::fromLatin1(Build::Version)).value_or(ProgramVersion());
        settings.downloadFolder = DataFolders::commonDataDir();
        settings.logPath = UpdateLogPath();
        settings.clock = platform_.clock;
        return settings;
    };
}

void TMainForm::wireUpdates() {
    connect(w_.AdvBtnUpdate, &QAbstractButton::clicked, this, &TMainForm::AdvBtnUpdateClick);
    // A download finished by the automatic check is handed to the same wizard that the button
    // opens, so there is one place where an update is offered.
    connect(autoUpdate_, &AutoUpdate::downloaded, updateWizard_, &TUpdateForm::offer);
    w_.AdvBtnUpdate->setEnabled(true);
}

void TMainForm::AdvBtnUpdateClick() {
    WriteLog(QStringLiteral("Update wizard"));
    updateWizard_->run();
}

bool TMainForm::TextTrayTempStartup() {
    // From here on a default QLocale is the C locale, so numbers formatted through it use a
    // decimal point whatever the desktop's language. It must be set before values are read or
    // shown.
    QLocale::setDefault(QLocale::c());
    const QDateTime now = platform_.clock->now();
    // The log has to be open before the first WriteLog. The line prefix is made once from the
    // start time, so it is the same through this run. The failure callback copies the prompts
    // pointer and does not capture the window, so it does not depend on the window's lifetime.
    InitLog({QLatin1Char('[') + RunNumber(now.time()) + QStringLiteral("] "),
             DataFolders::programDir() + QStringLiteral("Ventaro.log"), platform_.clock,
             [prompts = platform_.prompts](const QString& reason) {
                 prompts->notice(Prompts::Icon::Critical, QCoreApplication::applicationName(),
                                 reason);
             }});
    WriteLog(QStringLiteral("Startup"));
    // The stored values come first and the icons are brought up to date from them, because the
    // decision below reads both. With the start-hidden box ticked and an icon shown the window
    // starts hidden; with the box ticked and no icon it starts visible.
    settings_->readStartupValues();
    tray_->AggiornaIconeTray();
    // Never hidden without an icon to come back through.
    startsVisible_ = !(w_.ChkAvviaRidotto->isChecked() && tray_->anyIconShown());
    // The tray menu must match the decision, or it would offer to hide a window that is already
    // hidden.
    tray_->setMenuForShownWindow(startsVisible_);
    WriteLog(startsVisible_ ? QStringLiteral("visible form") : QStringLiteral("hidden form"));
    return startsVisible_;
}

void TMainForm::FormCreate() {
    WriteLog(QStringLiteral("Starting app - show=") + logBool(startsVisible_));
    WriteLog(QStringLiteral("App vers ") + QString::fromLatin1(Build::Version));
    WriteLog(QStringLiteral("dir ") + QDir::currentPath());
    WriteLog(QStringLiteral("win ") + systemVersion());
    // Texts are loaded before the settings are applied and the rooms are started, so whatever
    // these show is already in the active language.
    UpdateStrings();
    w_.AdvToolBarPager1->setCurrentIndex(0);
    centreOnScreen();
    // The fixed start values go in before the stored settings; the other way round they would
    // overwrite what the settings had just loaded.
    setInitialState();
    settings_->LeggiImpostazioni();
    metrics_->start();
    // This relies on LeggiImpostazioni, which has the MQTT and webhook values to fill, having run.
    startHub();
    // Messages left waiting are resumed after startHub, so the webhook queue already has its
    // address and token when it tries again.
    waiting_->start(store_);
    // The colour controls copy the pens of the chart's series, so they are set after the settings
    // had their chance to change those pens.
    w_.ColorTemp->setColor(w_.Series1->pen().color());
    w_.ColorRH->setColor(w_.Series2->pen().color());
    if (w_.ChkAutoUpdate->isChecked())
        w_.TimerAutoUpdate->start();
    WriteLog(QStringLiteral("App started"));
}

// Address, token and MQTT settings are handed over even when MQTT is disabled, so the rooms hold
// current values; just the start of the MQTT link depends on the enabled flag.
void TMainForm::startHub() {
    alarms_->webhook().setAddress(webhookSettings_.url);
    alarms_->webhook().setToken(webhookSettings_.token);
    mqtt_->setSettings(mqttSettings_);
    if (mqttSettings_.enabled)
        mqtt_->start();
}

void TMainForm::setInitialState() {
    // The progress bar's full length is the slider's present value, so with the slider at 30 the
    // bar is full at 30.
    w_.AdvOfficeStatusBar1->setProgressMaximum(w_.TrackBarRitardo->value());
    acquisition_->TrackBarRitardoChange();
    // The steps divide both scales evenly: 100 by 5 and 20 gives 20 and 5 intervals, and 60 by 2.5
    // and 10 gives 24 and 6. Whoever changes a scale should keep steps that divide it.
    w_.vrThermoMeterRH->setScale(0, 100);
    w_.vrThermoMeterRH->setSteps(5, 20);
    w_.vrThermoMeterRH->setValue(0);
    w_.vrThermoMeterRH->setPeaks(0, 100);
    w_.vrThermoMeterTemp->setScale(0, 60);
    w_.vrThermoMeterTemp->setSteps(2.5, 10);
    w_.vrThermoMeterTemp->setValue(0);
    w_.vrThermoMeterTemp->setPeaks(0, 60);
    w_.TextTrayTemp->setText(QStringLiteral("OF"));
    w_.TextTrayRH->setText(QStringLiteral("OF"));
    // The humidity icon begins unwanted and its check box disabled, while the temperature icon is
    // left as the settings put it.
    w_.CheckRHTrayIcon->setEnabled(false);
    w_.TextTrayRH->setWanted(false);
}

void TMainForm::centreOnScreen() {
    // Without a primary screen the window keeps the position it has.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Half the window is taken from half the screen: on 1920 by 1080 a window of 800 by 600 goes
    // to 560, 240.
    move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
}

void TMainForm::HidCtlDeviceData(HidDevice* device, quint8 reportId, const quint8* bytes,
                                 quint16 size) {
    // The byte pointer is passed on within the call and nothing is stored here, so the data need
    // not outlive it on this method's account.
    pipeline_->HidCtlDeviceData(device, reportId, bytes, size);
}

void TMainForm::EndSession() {
    // The lines are saved before ended is emitted, since the program may stop as soon as that
    // signal is handled. Setting ending_ first makes a close event that follows pass without the
    // exit question and without a second ended.
    log_->saveBeforeEnd();
    ending_ = true;
    Q_EMIT ended();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Coming back from the notification area cancels a pending exit.
    if (exitDialog_->isVisible())
        exitDialog_->reject();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Hiding waits for the event loop's next turn, so the window is not hidden while its own state
    // change is still being handled. With tray_ as the context object the call is dropped if the
    // tray room is deleted first.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_->minimisesToTray())
        QTimer::singleShot(0, tray_, &TrayPresence::TextTrayTempMinimizeToTray);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // After EndSession the close is accepted at once: no question, no saving of settings and no
    // further signal.
    if (ending_) {
        event->accept();
        return;
    }
    // An ignored close event leaves the window open, and nothing has been saved by then.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Saving comes before ended, so the settings are written while the program is still fully
    // running.
    FormClose();
    event->accept();
    Q_EMIT ended();
}

bool TMainForm::FormCloseQuery() {
    // exec blocks here until the dialog closes, but events still run: showEvent can reject the
    // dialog meanwhile. The answer is therefore asked from the dialog afterwards and not assumed.
    exitDialog_->exec();
    const bool confirmed = exitDialog_->UscitaConfermata();
    WriteLog(QStringLiteral("canCloseQuery: ") + logBool(confirmed));
    return confirmed;
}

void TMainForm::FormClose() {
    settings_->SalvaImpostazioni();
    alarms_->SalvaImpostazioniAllarme();
    WriteLog(QStringLiteral("Exit"));
}

// The service manager copies the settings file: it gets what is on screen.
// It lies in "service" beside this program, as the two are installed.
void TMainForm::AdvBtnServizioClick() {
    WriteLog(QStringLiteral("Open Ventaro_Service"));
    // Both groups of settings are saved before the program is started; started first, it could
    // copy the file with the old values.
    settings_->SalvaImpostazioni();
    alarms_->SalvaImpostazioniAllarme();
    platform_.shell->startProgram(
        DataFolders::programDir() + QStringLiteral("service/Ventaro_Service"), {});
}

void TMainForm::ExitBtnClick() {
    // close raises a close event, so the button, the menu entry and the window frame share the
    // same question and saving.
    close();
}

void TMainForm::UpdateStrings() {
    // The table is reloaded first because the waiting count and the alarm note are composed from
    // strings_ and would otherwise be written again in the old language.
    strings_.UpdateStrings([this](const QString& id) { return siLang1->message(id); });
    waiting_->showCount();
    alarmState_->showText();
    const auto dialog = [this](const QString& id) {
        return siLang1->text(TableSection::Dialogs, id);
    };
    // The captions go by position: OK, Cancel, Yes, No.
    platform_.prompts->setButtonCaptions(
        {dialog(QStringLiteral("mbOK")), dialog(QStringLiteral("mbCancel")),
         dialog(QStringLiteral("mbYes")), dialog(QStringLiteral("mbNo"))});
}

void TMainForm::cmdLinguaChange(int index) {
    const int language = LanguageForSelectorIndex(index);
    // The four value labels are copied before the language changes, since applying the tables
    // overwrites their texts.
    const QStringList values{w_.LblTemp->text(), w_.LblRH->text(), w_.LblDP->text(),
                             w_.LbLTP->text()};
    WriteLog(LanguageLogLine(language));
    lingua_.setActiveLanguage(language);
    chart_->AggiornaTitoloGrafico();
    w_.vrThermoMeterTemp->setCaption(strings_.display.strsTemp);
    w_.vrThermoMeterRH->setCaption(strings_.display.strsUmi);
    // The tables carry the designed texts of labels that show values and
    // states; show the current ones again.
    w_.LblTemp->setText(values[0]);
    w_.LblRH->setText(values[1]);
    w_.LblDP->setText(values[2]);
    w_.LbLTP->setText(values[3]);
    acquisition_->showStateTexts();
    // The idle state is tested first, so it wins even after readings have been shown. Otherwise
    // PrimoDato selects the start hints in the new language, and when it is false the views repeat
    // the hints of the readings.
    if (!acquisition_->isAcquiring() && acquisition_->idleShown())
        tray_->setHints(strings_.sensor.strsNoAcq, strings_.sensor.strsNoAcq);
    else if (link_.state().PrimoDato)
        tray_->showStartHints(language);
    else
        views_->showHintsAgain();
}

void TMainForm::ChkAutoUpdateClick() {
    // The tick is not written while the store reports LetturaImpostazioni, so a settings read is
    // not answered with a write.
    if (!store_.LetturaImpostazioni())
        store_.ScriviBool(MonitorValues::AutoUpdate, w_.ChkAutoUpdate->isChecked());
}

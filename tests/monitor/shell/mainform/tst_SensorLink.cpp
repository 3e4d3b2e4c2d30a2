/*
 * Feeds text scenarios to a simulated HID backend, lets the main window find and read the devices
 * in them, and compares the widgets, the log lines and the file of output reports with what is
 * expected. run() builds the backend, the log tail and the window in that order, and returns once
 * the first device change is logged; the tests then click, unplug or move the fixture's clock. One
 * test plugs a FakeBackend in place of the scenario, because it has to make reading fail midway.
 * The window works on a raw pointer to its backend, so the backend must outlive it. Settings and
 * the writes file are shared between tests through the disk, and init() clears both.
 */
#include "FakeHid.h"
#include "MonitorFixture.h"
#include "WindowPart.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/sensor/Acquisition.h"
#include "monitor/sensor/HidBackendChoice.h"
#include "monitor/sensor/ReadingPipeline.h"
#include "monitor/sensor/SensorCommand.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/TDispInfoForm.h"
#include "monitor/sensor/hid/HidController.h"
#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"
#include "monitor/shell/exit/TEsciForm.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

// The sensor link end to end: the real main window over scripted HID devices.
// Reports come every few milliseconds; every wait is for a state the window
// reaches, never for a time.

namespace {

const QString Discovered = QStringLiteral("HidCtlDeviceChange");
// A relative path, so it lands in the test's working directory. The same name goes into the
// scenario's "writes" line and is read back by writtenReports(); the two have to agree.
const QString WritesFile = QStringLiteral("writes.txt");

// 25.0 °C and 50 %, 23.0 °C and 49 %, 26.0 °C and 51 %; interval 2 s as the
// slider's, so none of them asks for a settings write.
const QString ReportA = QStringLiteral("report 09 C4 00 13 88 00 02 00\n");
// Values are big-endian hundredths: 0x08FC is 2300, so 23.00 °C, and 0x1324 is 4900, so 49.00 %.
// The seventh byte is the interval in seconds and the eighth the self-heating flag, the two that
// firstReportSynchronisesTheInterval varies.
const QString ReportB = QStringLiteral("report 08 FC 00 13 24 00 02 00\n");
const QString ReportC = QStringLiteral("report 0A 28 00 13 EC 00 02 00\n");

// Builds a backend from scenario text. A scenario that does not parse gives a warning with the
// parser's message and a null pointer, which run() turns into a failed QVERIFY in the test. An
// empty scenario is valid and means no devices.
std::unique_ptr<SimulatedHidBackend> simulate(const QString& scenario) {
    QString error;
    auto parsed = ParseScenario(scenario, QStringLiteral("scenario"), QDir::current(), &error);
    if (!parsed) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return std::make_unique<SimulatedHidBackend>(std::move(*parsed));
}

// A sensor that reports every few milliseconds and records the output
// reports it receives.
QString sensor(const QString& product = QStringLiteral("Pellago RH"),
               const QString& keys = QString()) {
    // The three-argument arg() replaces the markers in one pass. Chained calls would take a "%1"
    // inside the product name for a marker of their own, and one test row has just such a name.
    // The text ends in a newline so that report lines can be appended directly.
    return QStringLiteral("device product=\"%1\" pace=5 %2\nwrites %3\n")
        .arg(product, keys, WritesFile);
}

// A device with its own vendor and product numbers and no "writes" line, to stand beside the
// sensor in a list. Report lines added after it belong to it, as with sensor().
QString other(const QString& product) {
    return QStringLiteral("device product=\"%1\" vid=046D pid=C31C\n").arg(product);
}

// The output reports the simulated sensor received, one string of hex bytes for each line of the
// file. A missing file gives an empty list, so "nothing was written" can be compared like any
// other result.
QStringList writtenReports() {
    QFile file(WritesFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Pads a report with zero bytes to its full length, counted in bytes: "00 02 00" with length 65
// gets 62 more "00". A head that is already long enough is returned unchanged.
QString hexReport(const QString& head, int length) {
    QStringList bytes = head.split(QLatin1Char(' '));
    while (bytes.size() < length)
        bytes << QStringLiteral("00");
    return bytes.join(QLatin1Char(' '));
}

// Keeps just the lines about starting and stopping. The pattern is anchored at both ends, so a
// longer message that merely contains "started" is dropped, and so are the "selected" and "Send to
// sensor..." lines.
QStringList acquisitionLines(const LogTail& log) {
    return log.messages().filter(
        QRegularExpression(QStringLiteral("^(currentdevice=\\d+|started|stopped)$")));
}

// The log from the first device change on.
QStringList fromDiscovery(const LogTail& log) {
    // The line is there to be found, since run() has waited for it. What the window logs while it
    // is being built is cut off, so the comparisons do not depend on it.
    const QStringList lines = log.messages();
    return lines.mid(lines.indexOf(Discovered));
}

} // namespace

// Qt Test runs the private slots as tests on one single object, with init() and cleanup() around
// each test function and each of its data rows. Members therefore survive from one test to the
// next unless they are reset. A slot ending in _data supplies the rows for the slot of the same
// name.
class tst_SensorLink : public QObject {
    Q_OBJECT

private:
    // Declared before monitor_ and so destroyed after it, the same order that cleanup() keeps by
    // hand: the fixture holds a plain pointer to this backend.
    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;
    std::unique_ptr<LogTail> log_;

    // This and the accessors below reach through monitor_, so they can be used only after run(),
    // or after a test has built the fixture itself.
    const MainWidgets& w() { return monitor_->w(); }
    const SensorLinkState& state() { return monitor_->form().sensorLink(); }
    SensorLink& link() { return monitor_->form().link(); }
    TDispInfoForm& dialog() { return monitor_->app.deviceDialog(); }
    // The texts of the device dialog's list from top to bottom. The row of a text is also the
    // index that deviceAt() takes and the number logged after "currentdevice=".
    QStringList entries() {
        QStringList texts;
        for (int row = 0; row < dialog().ListaDevice->count(); ++row)
            texts << dialog().ListaDevice->item(row)->text();
        return texts;
    }
    int memoLines() { return w().LogMemo->lineCount(); }

    // Starts the monitor over the scenario and waits for its first device
    // list.
    bool run(const QString& scenario) {
        // Kept in a member, because the window goes on using the backend long after run() has
        // returned.
        hid_ = simulate(scenario);
        if (!hid_)
            return false;
        // Created before the window, so that nothing logged during its start is missed.
        log_ = std::make_unique<LogTail>();
        monitor_ = std::make_unique<MonitorFixture>(hid_.get());
        monitor_->start();
        // The condition is tested between rounds of event handling, not in the middle of a slot.
        // Whatever the window does in the same call after logging the change, such as listing the
        // devices and starting the sensor, is finished when this returns, and the tests can check
        // it without another wait.
        return QTest::qWaitFor([this] { return log_->messages().contains(Discovered); });
    }
    // Has to come after init(), which clears the settings, and before run(), so that the window
    // finds the value when it starts.
    void withoutAutoStart() { storeSetting(QStringLiteral("AutoStartMonitor"), 0); }

private Q_SLOTS:
    void init() {
        // A stored setting, such as the one from withoutAutoStart(), would change how the next
        // test starts, and a writes file left behind would be read as that test's own output.
        clearSettings();
        QFile::remove(WritesFile);
    }
    void cleanup() {
        // The window goes first, while the backend it points to still exists. The other order
        // would leave it with a dangling pointer during its destruction.
        monitor_.reset();
        hid_.reset();
    }

    void noDeviceAtAll() {
        QVERIFY(run(QString()));
        QVERIFY(entries().isEmpty());
        QVERIFY(!w().iLedPortOpen->isOn());
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: Disconnesso"));
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Start"));
        QVERIFY(!w().RDbutton->isEnabled());
        QVERIFY(!w().Inizia1->isEnabled());
        QVERIFY(!w().Termina1->isEnabled());
        // The change notice stands alone: with an empty list nothing is enumerated, selected or
        // started.
        QCOMPARE(fromDiscovery(*log_), QStringList{Discovered});

        // A fresh tail sees only what is logged from here on, so the start-up lines need not be
        // skipped.
        auto log = LogTail();
        w().BtnSet->click();
        QVERIFY(log.messages().isEmpty());
        // The button stays silent without a device, so the sending method is called directly to
        // reach its own check. It logs "not assigned" and shows no message box.
        PartOf<SensorCommand>(monitor_->form()).InviaAlSensore(TwoByteCommand(2, false));
        QCOMPARE(log.messages(), (QStringList{"Send to sensor...", "not assigned"}));
        QVERIFY(monitor_->prompts.shown().isEmpty());
    }

    void aSensorThatCannotBeOpenedStaysStopped() {
        QVERIFY(run(QStringLiteral("device product=\"Pellago RH\" openable=no\n") + ReportA));
        QCOMPARE(dialog().ListaDevice->currentRow(), 0);
        // The light and the status text tell that a sensor is listed, not that it could be opened.
        // The failed start leaves "Connesso" and an enabled start menu, so the user can try again.
        QVERIFY(w().iLedPortOpen->isOn());
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Start"));
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: Connesso"));
        QCOMPARE(w().LblTemp->text(), QStringLiteral("0 °C"));
        QVERIFY(w().Inizia1->isEnabled());
        QVERIFY(!w().Termina1->isEnabled());
        QVERIFY(!dialog().deviceAt(0)->isAttached());
        // The automatic start is tried and ends in "stopped" where a working sensor gives
        // "started". The selection is logged after that in both cases.
        QCOMPARE(fromDiscovery(*log_),
                 (QStringList{Discovered, "HidCtlEnumerate: Pellago RH", "AutoStart",
                              "currentdevice=0", "stopped", "selected \"Pellago RH\" [0]"}));
    }

    void theFirstSensorIsFoundAndStarted_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("humidity");
        QTest::addColumn<bool>("bluetooth");
        // The other devices open for reading and writing and send reports
        // too: a start on any of them would show.
        const QString keyboard = other("USB Keyboard") + ReportB;
        const QString mouse = other("USB Mouse") + ReportB;
        const auto reporting = [](const QString& product) { return sensor(product) + ReportA; };
        const QString rh = reporting(QStringLiteral("Pellago RH"));
        // The number is the sensor's row counted from zero: after the keyboard and the mouse it is
        // 2.
        QTest::newRow("sensor last") << keyboard + mouse + rh << 2 << true << false;
        QTest::newRow("sensor first") << rh + keyboard + mouse << 0 << true << false;
        QTest::newRow("sensor between") << mouse + rh + keyboard << 1 << true << false;
        // The model is recognised whatever the case of the product name; the Bluetooth row below,
        // in capitals, relies on it too.
        QTest::newRow("lower case") << keyboard + reporting("pellago rh") << 1 << true << false;
        QTest::newRow("temperature only")
            << keyboard + reporting("Pellago T1") << 1 << false << false;
        QTest::newRow("bluetooth") << keyboard + reporting("PELLAGO BT") << 1 << false << true;
        // A device's own text is never read as a pattern of the log line.
        QTest::newRow("placeholder in the name")
            << reporting("Pellago RH %1") << 0 << true << false;
    }

    void theFirstSensorIsFoundAndStarted() {
        QFETCH(QString, scenario);
        QFETCH(int, row);
        QFETCH(bool, humidity);
        QFETCH(bool, bluetooth);
        QVERIFY(run(scenario));
        const QString name = entries().at(row);

        QCOMPARE(dialog().ListaDevice->currentRow(), row);
        QVERIFY(w().iLedPortOpen->isOn());
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Stop"));
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: In funzione"));
        QVERIFY(w().Termina1->isEnabled());
        QVERIFY(!w().Inizia1->isEnabled());
        QCOMPARE(state().DispositivoCorrente, dialog().deviceAt(row));
        // Exactly one device may be open. A neighbour opened by mistake and left open would be
        // caught here even if the right sensor had been started as well.
        for (int entry = 0; entry < entries().size(); ++entry)
            QCOMPARE(dialog().deviceAt(entry)->isAttached(), entry == row);
        // Skips the change notice and one "HidCtlEnumerate" line for each device: with three
        // devices that is four lines, and "AutoStart" is the fifth. The expected text is joined
        // with + so that a "%1" in the name stays as it is.
        QCOMPARE(fromDiscovery(*log_).mid(entries().size() + 1, 4),
                 (QStringList{"AutoStart", "currentdevice=" + QString::number(row), "started",
                              "selected \"" + name + "\" [" + QString::number(row) + "]"}));

        // From here on the checks are about the model: the humidity controls, series, labels and
        // tray icon have to agree with ModelloRH, and the Bluetooth toolbar with the Bluetooth
        // name.
        QCOMPARE(state().ModelloRH, humidity);
        QCOMPARE(w().AdvToolBarBluettoth->isEnabled(), bluetooth);
        QCOMPARE(w().ChkSelfHeat->isEnabled(), humidity);
        QCOMPARE(w().chkRH->isChecked(), humidity);
        QCOMPARE(w().chkRH->isEnabled(), humidity);
        QCOMPARE(w().Series2->visible(), humidity);
        QCOMPARE(w().CheckRHTrayIcon->isEnabled(), humidity);
        QCOMPARE(w().TextTrayRH->isWanted(), humidity);
        // isHidden() is asked because the window itself has not been shown: isVisible() would be
        // false for its children whatever the model.
        for (QWidget* shown :
             std::initializer_list<QWidget*>{w().vrThermoMeterRH, w().LblRHs, w().LblRH, w().LblDPs,
                                             w().LblDP, w().LbLTPs, w().LbLTP})
            QCOMPARE(!shown->isHidden(), humidity);

        QTRY_COMPARE(memoLines(), 1);
        // Without humidity the line has to end with the temperature right after the time, whose
        // last part is ":20". With it the humidity follows. A report from the keyboard or the
        // mouse would have shown 23 and 49 instead.
        QVERIFY(w().LogMemo->line(0).endsWith(humidity ? QStringLiteral("; 25; 50")
                                                       : QStringLiteral(":20; 25")));
        QCOMPARE(w().LblTemp->text(), QStringLiteral("25.0 °C"));
    }

    void aDeviceWithoutProductString() {
        QVERIFY(run(QStringLiteral("device product=\"\" manufacturer=\"Maker\" vid=04D8 "
                                   "pid=003F version=0102\n")));
        // With an empty product string the list builds a name from the numbers, in hex without
        // leading zeros: 04D8 becomes 4D8. The details below pad the same numbers to four digits.
        QCOMPARE(entries(), QStringList{"Device VID=4D8 PID=3F"});
        QCOMPARE(dialog().Info->toPlainText().split(QLatin1Char('\n')),
                 (QStringList{"Produttore: Maker", "Nome Prodotto: ", "Seriale: ", "VendorID: 04D8",
                              "ProductID: 003F", "Versione: 0102"}));
        QCOMPARE(state().VersioneDispositivo, quint16(0x0102));
        QVERIFY(!w().iLedPortOpen->isOn());
        QVERIFY(!w().RDbutton->isEnabled());
        QVERIFY(!w().Inizia1->isEnabled());
        QVERIFY(!dialog().deviceAt(0)->isAttached());
        // No "AutoStart" line: the device is listed and selected, but it is not taken for a
        // sensor, so no start is tried.
        QCOMPARE(fromDiscovery(*log_),
                 (QStringList{Discovered, "HidCtlEnumerate: Device VID=4D8 PID=3F",
                              "selected \"Device VID=4D8 PID=3F\" [0]"}));
    }

    // The shipped scenario lists a receiver, a plain sensor and a Bluetooth
    // one of the humidity model.
    void pickingTheSecondSensorInTheDialog() {
        QFile scenario(QStringLiteral(VENTARO_SCENARIO_DIR "/two-sensors.scenario"));
        QVERIFY(scenario.open(QIODevice::ReadOnly));
        QVERIFY(run(QString::fromUtf8(scenario.readAll())));
        // Row 0 is the receiver, so the sensors are in rows 1 and 2, and the first of them has
        // been started automatically.
        HidDevice* first = dialog().deviceAt(1);
        HidDevice* second = dialog().deviceAt(2);
        QCOMPARE(state().DispositivoCorrente, first);
        QCOMPARE(state().VersioneDispositivo, quint16(0x0100));

        QPoint centre;
        QPoint expected;
        // The click on AdvGlowButton2 further down does not return until the dialog is closed.
        // This is queued beforehand and runs in the dialog's own event loop, where it picks the
        // row, notes the position and accepts. Without it the test would hang there.
        QTimer::singleShot(0, &dialog(), [&] {
            QListWidget* list = dialog().ListaDevice;
            // Item rectangles are given in the viewport's coordinates, so the click goes to the
            // viewport and not to the list widget.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(2)).center());
            // The dialog has to open centred on the main window's frame. The halves are integer
            // divisions, as whole pixels are compared.
            const QRect main = monitor_->form().frameGeometry();
            expected = QPoint(main.left() + main.width() / 2 - dialog().width() / 2,
                              main.top() + main.height() / 2 - dialog().height() / 2);
            centre = dialog().pos();
            dialog().accept();
        });
        QVERIFY(w().AdvGlowButton2->isEnabled());
        w().AdvGlowButton2->click();
        QCOMPARE(centre, expected);
        QCOMPARE(dialog().ListaDevice->currentRow(), 2);
        // The model state follows the pick at once; the acquisition does not.
        QCOMPARE(state().VersioneDispositivo, quint16(0x0200));
        QVERIFY(dialog().Info->toPlainText().endsWith(QStringLiteral("Versione: 0200")));
        QCOMPARE(state().DispositivoCorrente, first);
        QVERIFY(first->isAttached());

        auto log = LogTail();
        // The first click stops the device that is running, the second starts the one selected in
        // the list. Until then the pick has opened and closed nothing.
        w().RDbutton->click();
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Start"));
        QVERIFY(!first->isAttached());
        QVERIFY(!second->isAttached());
        w().RDbutton->click();
        QCOMPARE(state().DispositivoCorrente, second);
        QVERIFY(second->isAttached());
        QVERIFY(!first->isAttached());
        // The number logged is the selected row, also when stopping: the first line says 2
        // although the device being closed is the one in row 1.
        QCOMPARE(acquisitionLines(log),
                 (QStringList{"currentdevice=2", "stopped", "currentdevice=2", "started"}));
    }

    void unplugAndReplugRestartsTheAcquisition() {
        QVERIFY(run(sensor() + ReportA + ReportB));
        // The elapsed time is written only while the window is visible, so it has to be on screen
        // before the label can be checked.
        monitor_->form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor_->form()));
        QTRY_COMPARE(memoLines(), 2);
        // Makes 1 h 5 min 3 s and 999 ms. The odd milliseconds show that the time is cut to whole
        // seconds and not rounded up to 4 s.
        monitor_->clock.advance((65 * 60 + 3) * 1000 + 999);
        // The timer's slot is called directly. The time shown comes from the fixture's clock, so
        // there is no need to wait for a real tick.
        PartOf<Acquisition>(monitor_->form()).Timer1Timer();
        QCOMPARE(w().time->text(), QStringLiteral(" 1h 5m 3s "));

        auto log = LogTail();
        // The notice is handled inside this call, so the checks follow without waiting. The
        // readings shown go back to their resting values, but the two memo lines stay: it is the
        // next start that clears them.
        hid_->unplugNow(0);
        QVERIFY(entries().isEmpty());
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Start"));
        QVERIFY(!w().Timer1->isActive());
        QVERIFY(!w().iLedPortOpen->isOn());
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: Disconnesso"));
        QVERIFY(w().time->text().isEmpty());
        QCOMPARE(memoLines(), 2);
        QCOMPARE(w().LblTemp->text(), QStringLiteral("0 °C"));
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("OF"));
        // The device is gone from the list, and the state must not keep a pointer to it.
        QVERIFY(state().DispositivoCorrente == nullptr);

        // Plugging in runs the whole automatic start again: the memo is emptied, the first-report
        // flag is set and the elapsed time counts from zero, which gives the 2 s below instead of
        // more than an hour.
        hid_->plugNow(0);
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Stop"));
        QCOMPARE(memoLines(), 0);
        QVERIFY(state().PrimoDato);
        monitor_->clock.advance(2000);
        PartOf<Acquisition>(monitor_->form()).Timer1Timer();
        QCOMPARE(w().time->text(), QStringLiteral(" 0h 0m 2s "));
        // One change notice for the unplugging and one for the plugging in. The unplugging logs no
        // "stopped" line of its own.
        QCOMPARE(log.messages(),
                 (QStringList{Discovered, Discovered, "HidCtlEnumerate: Pellago RH", "AutoStart",
                              "currentdevice=0", "started", "selected \"Pellago RH\" [0]"}));
        QTRY_COMPARE(memoLines(), 2);
    }

    // A sensor that stays plugged in but can no longer be read is opened
    // again a few times; then the window shows the acquisition stopped and
    // says why, instead of reading on over readings that never come.
    void aSensorThatCannotBeReadAnyMoreStopsTheAcquisition() {
        // A local backend, unlike hid_: it is destroyed when this function returns, before
        // cleanup() runs. That is why the test resets monitor_ itself as its last step.
        FakeBackend backend;
        // Shared with the backend, so the test can go on pushing reports into the open device and
        // later make its reading fail.
        const auto line = std::make_shared<FakeLine>();
        backend.plug(
            FakeBackend::device(QStringLiteral("/dev/hidraw0"), QStringLiteral("Pellago RH")),
            line);
        monitor_ = std::make_unique<MonitorFixture>(&backend);
        monitor_->start();
        // Before the first device list, which waits for the event loop.
        monitor_->form().findChild<HidController*>()->setReopenSchedule({2, 10});
        QTRY_COMPARE(w().RDbutton->text(), QStringLiteral("Stop"));
        // The same eight bytes as in ReportA, here with a 00 in front of them.
        for (int i = 0; i < 2; ++i)
            line->push(QByteArray::fromHex("00 09 C4 00 13 88 00 02 00"));
        QTRY_VERIFY(memoLines() > 0);

        auto log = LogTail();
        line->fail();
        QTRY_COMPARE(w().RDbutton->text(), QStringLiteral("Start"));
        // The sensor is still listed, so the status is "Connesso" and not "Disconnesso" as after
        // an unplugging.
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: Connesso"));
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("OF"));
        // The failure is logged once, not for each attempt at opening the device again. The time
        // comes from the fixture's clock, so it can be compared as fixed text.
        QCOMPARE(log.messages(),
                 (QStringList{"read failed", "stopped", "sensor silent since 14/03/26 13:48:20"}));
        QCOMPARE(monitor_->prompts.texts(),
                 QStringList{QStringLiteral("Il sensore non risponde più: acquisizione interrotta. "
                                            "Ricollegare il sensore e riavviare l'acquisizione.")});
        QVERIFY(!monitor_->prompts.shown().at(0).waited);
        // Must happen while backend is still alive; cleanup() would come too late.
        monitor_.reset();
    }

    void startStopStart() {
        withoutAutoStart();
        QVERIFY(run(sensor() + ReportA + ReportB + ReportC));
        monitor_->form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor_->form()));
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Start"));
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: Connesso"));
        QVERIFY(w().Inizia1->isEnabled());
        QVERIFY(!w().Termina1->isEnabled());
        HidDevice* device = dialog().deviceAt(0);
        QVERIFY(!device->isAttached());

        auto log = LogTail();
        w().Inizia1->click();
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Stop"));
        QCOMPARE(w().RDbutton->toolTip(), QStringLiteral("Ferma acquisizione"));
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: In funzione"));
        QVERIFY(w().Timer1->isActive());
        QVERIFY(!w().Inizia1->isEnabled());
        QVERIFY(w().Termina1->isEnabled());
        QTRY_VERIFY(memoLines() >= 1);
        // The progress bar runs over one interval, the 2 s of the reports, with one step for each
        // tick.
        QCOMPARE(w().AdvOfficeStatusBar1->progressMaximum(), 2);
        // The third tick stays at 2, because the bar stops at its maximum when no reading comes.
        // The calls follow each other without returning to the event loop, so no report can arrive
        // between them.
        for (int tick : {1, 2, 2}) {
            PartOf<Acquisition>(monitor_->form()).Timer1Timer();
            QCOMPARE(w().AdvOfficeStatusBar1->progressPosition(), tick);
        }

        w().Termina1->click();
        QVERIFY(!device->isAttached());
        QCOMPARE(w().RDbutton->text(), QStringLiteral("Start"));
        QCOMPARE(w().RDbutton->toolTip(), QStringLiteral("Inizia acquisizione"));
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: Connesso"));
        QVERIFY(!w().Timer1->isActive());
        QVERIFY(w().Inizia1->isEnabled());
        QVERIFY(!w().Termina1->isEnabled());
        // Stopping puts resting values in place of the last readings, so old numbers are not taken
        // for current ones. The memo keeps its lines.
        QCOMPARE((QStringList{w().LblTemp->text(), w().LblRH->text(), w().LblDP->text(),
                              w().LbLTP->text()}),
                 (QStringList{"0 °C", "0 %", "0 °C", "0 °C"}));
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("OF"));
        QCOMPARE(w().TextTrayRH->text(), QStringLiteral("OF"));
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Acqusizione non attivata"));
        QCOMPARE(w().TextTrayRH->hint(), QStringLiteral("Acqusizione non attivata"));
        QVERIFY(!w().TextTrayRH->isWanted());
        QVERIFY(!w().CheckRHTrayIcon->isEnabled());
        QCOMPARE(w().AdvOfficeStatusBar1->progressPosition(), 0);
        QVERIFY(memoLines() >= 1);

        // A minute passes while stopped. The first tick after the new start has to show 0 s, so
        // the time counts from that start and not from the earlier one.
        monitor_->clock.advance(60000);
        w().RDbutton->click();
        QVERIFY(device->isAttached());
        // Checked straight after the click, before the event loop can deliver a report: the start
        // itself empties the memo and the elapsed time.
        QCOMPARE(memoLines(), 0);
        QVERIFY(w().time->text().isEmpty());
        PartOf<Acquisition>(monitor_->form()).Timer1Timer();
        QCOMPARE(w().time->text(), QStringLiteral(" 0h 0m 0s "));
        QCOMPARE(acquisitionLines(log),
                 (QStringList{"currentdevice=0", "started", "currentdevice=0", "stopped",
                              "currentdevice=0", "started"}));
    }

    void theTimerFollowsTheHumiditySwitchAndTheChartAxis() {
        QVERIFY(run(sensor() + ReportA));
        const auto axisEnd = [this] { return w().Grafico->xAxis->range().upper; };
        const auto nowKey = [this] {
            // Chart keys are seconds since the epoch as a floating-point number, so the fixture's
            // time has to be converted before it is compared with the end of the axis.
            return QCPAxisTickerDateTime::dateTimeToKey(monitor_->clock.now());
        };
        // Both switches are set one way, checked after a tick, then turned round and checked
        // again. With AsseOrizAutomatico ticked the timer leaves the axis alone; without it the
        // axis is moved to end at the present time. The humidity icon follows its box.
        w().AsseOrizAutomatico->setChecked(true);
        w().CheckRHTrayIcon->setChecked(false);
        monitor_->clock.advance(60000);
        PartOf<Acquisition>(monitor_->form()).Timer1Timer();
        QVERIFY(!w().TextTrayRH->isWanted());
        QVERIFY(axisEnd() < nowKey());
        w().CheckRHTrayIcon->setChecked(true);
        w().AsseOrizAutomatico->setChecked(false);
        monitor_->clock.advance(60000);
        PartOf<Acquisition>(monitor_->form()).Timer1Timer();
        QVERIFY(w().TextTrayRH->isWanted());
        QCOMPARE(axisEnd(), nowKey());
    }

    void firstReportSynchronisesTheInterval_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<bool>("selfHeating");
        QTest::newRow("same interval")
            << QStringLiteral("report 09 C4 00 13 88 00 02 00\n") << QStringList() << false;
        // The sensor reports 5 s and the slider says 2 s. The slider wins: one write goes out with
        // 2, as a 00 followed by the two command bytes and zeros up to 65.
        QTest::newRow("other interval, self-heating on")
            << QStringLiteral("report 09 C4 00 13 88 00 05 01\n")
            << QStringList{hexReport(QStringLiteral("00 02 00"), 65)} << true;
    }

    void firstReportSynchronisesTheInterval() {
        QFETCH(QString, first);
        QFETCH(QStringList, written);
        QFETCH(bool, selfHeating);
        QVERIFY(run(sensor() + first + ReportB));
        // Both reports reach the memo in both rows. The write made for the interval does not cause
        // the next report to be dropped, as one made with BtnSet does.
        QTRY_COMPARE(memoLines(), 2);
        QCOMPARE(writtenReports(), written);
        // The box takes the sensor's own flag, even in the row where the command just sent carried
        // a 0 in that place.
        QVERIFY(w().ChkSelfHeat->isChecked() == selfHeating);
        const QStringList lines = fromDiscovery(*log_);
        // The write has to come directly after the first report has been noted, hence the two
        // lines right behind it. In the row with equal intervals nothing may be sent at all.
        const int start = lines.indexOf(QStringLiteral("primodatoricevuto"));
        QVERIFY(start > 0);
        if (written.isEmpty())
            QVERIFY(!lines.contains(QStringLiteral("Send to sensor...")));
        else
            QCOMPARE(lines.mid(start + 1, 2), (QStringList{"Send to sensor...", "2 0 "}));
    }

    void theBluetoothModelSendsEightBytes() {
        // The longer report also carries the switches of the Bluetooth model. output=16 sets the
        // length of the output report, so the write below is padded to 16 bytes and not to 65.
        QVERIFY(run(sensor(QStringLiteral("Pellago BT"), QStringLiteral("version=0200 output=16")) +
                    QStringLiteral("report 09 C4 00 13 88 00 02 00 00 01 00 00 01\n")));
        QTRY_COMPARE(memoLines(), 1);
        QVERIFY(w().AdvToolBarBluettoth->isEnabled());
        QVERIFY(w().CheckBTon->isChecked());
        QVERIFY(!w().CheckBTrilevabile->isChecked());
        QVERIFY(w().CheckRicaricaON->isChecked());
        // Setting the boxes from the report must not count as the user changing them, or the first
        // reading would send a command back.
        QVERIFY(writtenReports().isEmpty());

        auto log = LogTail();
        w().CheckRicaricaON->click();
        QVERIFY(!w().CheckRicaricaON->isChecked());
        // The command repeats the report's settings, 02 00 00 01 00 00 01, with the last 1 now 0
        // for the box just cleared, and has one more zero at the end.
        QCOMPARE(writtenReports(), QStringList{hexReport(QStringLiteral("00 02 00 00 01"), 16)});
        QCOMPARE(log.messages(), (QStringList{"Send to sensor...", "2 0 0 1 0 0 0 0 "}));
        QVERIFY(!w().PanelAttesa->isHidden());
        // One report is to be dropped after the write. The scenario has no second one, so the
        // count stays at 1 and the waiting panel stays open.
        QCOMPARE(state().LettureDaIgnorare, 1);
        QVERIFY(dialog().deviceAt(0)->isAttached());
    }

    // The report after a settings write may carry the old settings: it is
    // dropped, and the waiting panel stays until the one after.
    void theReportAfterTheWriteIsIgnored_data() {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("memo");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("one report after") << ReportB << QStringList{"; 25; 50"} << true;
        QTest::newRow("two reports after")
            << ReportB + ReportC << QStringList{"; 25; 50", "; 26; 51"} << false;
    }

    void theReportAfterTheWriteIsIgnored() {
        QFETCH(QString, after);
        QFETCH(QStringList, memo);
        QFETCH(bool, waiting);
        // The listener below has to be connected before the first report arrives, so the
        // acquisition must not start by itself.
        withoutAutoStart();
        QVERIFY(run(sensor(QStringLiteral("Pellago RH"), QStringLiteral("output=8")) + ReportA +
                    after));
        // Sent while the first report is being handled, so the next one is
        // surely the first after the write.
        bool sent = false;
        // Declared after sent, so it is destroyed first and the connection ends before the
        // variable that the lambda refers to is gone.
        QObject listener;
        // exchange() lets the first reading through and no later one. Clicking at each reading
        // would set the count again each time, and reports would go on being dropped.
        QObject::connect(&monitor_->form().link(), &SensorLink::readingArrived, &listener, [&] {
            if (!std::exchange(sent, true))
                w().BtnSet->click();
        });
        auto log = LogTail();
        w().RDbutton->click();
        // The three conditions are needed together: the count is also 0 before the command is
        // sent, and the memo reaches one line before the next report has been dropped.
        QTRY_VERIFY(sent && state().LettureDaIgnorare == 0 && memoLines() == memo.size());
        QCOMPARE(w().PanelAttesa->isHidden(), !waiting);
        for (int line = 0; line < memo.size(); ++line)
            QVERIFY(w().LogMemo->line(line).endsWith(memo.at(line)));
        QCOMPARE(writtenReports(), QStringList{"00 02 00 00 00 00 00 00"});
        // Only the first five lines are compared; what later readings may log does not matter
        // here.
        QCOMPARE(log.messages().mid(0, 5),
                 (QStringList{"currentdevice=0", "started", "primodatoricevuto",
                              "Send to sensor...", "2 0 "}));
    }

    void aWriteToAPulledOutDevice_data() {
        QTest::addColumn<bool>("acquiring");
        QTest::newRow("acquiring") << true;
        QTest::newRow("stopped") << false;
    }

    void aWriteToAPulledOutDevice() {
        QFETCH(bool, acquiring);
        QVERIFY(run(sensor()));
        if (!acquiring)
            w().RDbutton->click();
        // Stopping closes the device but keeps it as the current one, so a command can still be
        // sent to it.
        HidDevice* device = state().DispositivoCorrente;
        QVERIFY(device);
        // Pulled out, and its notice not yet arrived.
        QObject::disconnect(hid_.get(), &HidBackend::devicesChanged, nullptr, nullptr);
        // The window has not been told, so it still takes the device for present and the write
        // goes as far as the device before it fails.
        hid_->unplugNow(0);

        auto log = LogTail();
        w().BtnSet->click();
        const QString error = QStringLiteral("WRITE ERROR: No such device (13)");
        QCOMPARE(monitor_->prompts.shown().size(), 1);
        QCOMPARE(monitor_->prompts.shown().at(0).title, QCoreApplication::applicationName());
        QCOMPARE(monitor_->prompts.shown().at(0).text, error);
        QCOMPARE(log.messages(), (QStringList{"Send to sensor...", error}));
        // After the failed write the outcome depends on the acquisition. While it runs, the device
        // stays open and a report is still awaited; when stopped, the device is closed, the panel
        // stays hidden and nothing is to be ignored.
        QCOMPARE(!w().PanelAttesa->isHidden(), acquiring);
        QCOMPARE(device->isAttached(), acquiring);
        QCOMPARE(state().LettureDaIgnorare, acquiring ? 1 : 0);
        QVERIFY(writtenReports().isEmpty());
    }

    void trayHintsFollowTheStateAndTheLanguage() {
        withoutAutoStart();
        QVERIFY(run(sensor() + ReportA));
        const auto hints = [this] {
            return QStringList{w().TextTrayTemp->hint(), w().TextTrayRH->hint()};
        };
        // Before the first start the hints name the quantity alone. They gain the value while
        // readings come and say "not activated" after a stop, so three texts have to follow the
        // language.
        QCOMPARE(hints(), (QStringList{"Temperatura Rilevata", "Umidità Rilevata"}));
        w().cmdLingua->setCurrentIndex(0);
        QCOMPARE(hints(), (QStringList{"Temperature detected", "Humidity detected"}));
        w().RDbutton->click();
        QTRY_VERIFY(memoLines() == 1);
        QCOMPARE(hints(),
                 (QStringList{"Temperature Detected: 25.0 °C", "Humidity Detected: 50.0%"}));
        w().RDbutton->click();
        QCOMPARE(hints(), (QStringList{"Acqusizione not activated", "Acqusizione not activated"}));
        // Changing the language while stopped rewrites the present texts: the hints, the button's
        // tip and the status panel change without a new start.
        w().cmdLingua->setCurrentIndex(2);
        QCOMPARE(hints(), (QStringList{"Adquisicion no activada", "Adquisicion no activada"}));
        QCOMPARE(w().RDbutton->toolTip(), QStringLiteral("Iniciar adquisicion"));
        QCOMPARE(w().AdvOfficeStatusBar1->panelText(0), QStringLiteral("Estado: Conectado"));
    }

    // Nobody reads the elapsed time in the notification area: it is written
    // again as soon as the window is seen.
    void theElapsedTimeIsWrittenOnlyInSight() {
        QVERIFY(run(sensor() + ReportA));
        TMainForm& form = monitor_->form();
        QVERIFY(!form.isVisible());
        monitor_->clock.advance(3000);
        PartOf<Acquisition>(form).Timer1Timer();
        // The tick came 3 s after the start, but the window is hidden and the label stays empty.
        QVERIFY(w().time->text().isEmpty());

        monitor_->clock.advance(2000);
        form.show();
        // 3 s and 2 s since the start. No tick came after the second step, so it is the showing
        // that writes the label.
        QCOMPARE(w().time->text(), QStringLiteral(" 0h 0m 5s "));
        monitor_->clock.advance(1000);
        PartOf<Acquisition>(form).Timer1Timer();
        QCOMPARE(w().time->text(), QStringLiteral(" 0h 0m 6s "));
    }

    void theWindowComesBackThroughEitherIcon() {
        QVERIFY(run(QString()));
        TMainForm& form = monitor_->form();
        for (TextTrayIcon* icon : {w().TextTrayTemp, w().TextTrayRH}) {
            form.hide();
            // Sets the tray menu as for a hidden window, so the checks after the click prove that
            // the click has changed it back.
            PartOf<TrayPresence>(form).setMenuForShownWindow(false);
            Q_EMIT icon->clicked();
            QVERIFY(form.isVisible());
            QVERIFY(!w().MostraFinestra1->isEnabled());
            QVERIFY(w().NascondiFinestra1->isEnabled());
        }
        // "Esci" asks first; cancelled, the program goes on.
        QSignalSpy ended(&form, &TMainForm::ended);
        // The action opens the exit dialog and returns when it is closed, so the click on its
        // cancel button is queued first and happens inside the dialog.
        QTimer::singleShot(0, &monitor_->app.exitDialog(), [this] {
            monitor_->app.exitDialog().findChild<QPushButton*>(QStringLiteral("btAnnula"))->click();
        });
        w().Esci1->trigger();
        QCOMPARE(ended.count(), 0);
        QVERIFY(form.isVisible());
    }

    void theBackendIsChosenAtStart() {
        const HidBackendChoice scripted = ChooseHidBackend(
            QStringLiteral("simulator:" VENTARO_SCENARIO_DIR "/two-sensors.scenario"));
        QVERIFY(scripted.error.isEmpty());
        QVERIFY(qobject_cast<SimulatedHidBackend*>(scripted.backend.get()));
        QCOMPARE(scripted.backend->enumerate().size(), 3);

        QFile wrong(QStringLiteral("wrong.scenario"));
        QVERIFY(wrong.open(QIODevice::WriteOnly));
        wrong.write("device\nreport 0G\n");
        wrong.close();
        const HidBackendChoice machine =
            ChooseHidBackend(QStringLiteral("simulator:wrong.scenario"));
        QVERIFY2(machine.error.startsWith(QStringLiteral("wrong.scenario:2: ")),
                 qPrintable(machine.error));
        // A faulty scenario still gives a backend next to the error text, and it is not a
        // simulated one.
        QVERIFY(machine.backend);
        QVERIFY(!qobject_cast<SimulatedHidBackend*>(machine.backend.get()));
    }

    void slidersShowTheirValues() {
        QVERIFY(run(QString()));
        // The slider counts seconds: 250 is 4 times 60 and 10 more. The tip is set on both labels.
        w().TrackBarRitardo->setValue(250);
        QCOMPARE(w().LblRitardo->text(), QStringLiteral("250"));
        QCOMPARE(w().LblRitardo->toolTip(), QStringLiteral("[ 4 minuti e 10 secondi ]"));
        QCOMPARE(w().Label18->toolTip(), QStringLiteral("[ 4 minuti e 10 secondi ]"));
        // The calibration slider counts tenths of a degree, so -15 is shown as -1.5.
        w().TrackBarCalib->setValue(-15);
        QCOMPARE(w().LblCal->text(), QStringLiteral("-1.5°C"));
    }
};

// Supplies main() with the QApplication that the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_SensorLink)
#include "tst_SensorLink.moc"

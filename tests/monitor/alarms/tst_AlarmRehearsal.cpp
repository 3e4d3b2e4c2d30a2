// An alarm rehearsed end to end: the real windows, a simulated sensor whose
// readings cross the limits, and a real SMTP server on loopback.

#include "BoxWatch.h"
#include "LocalSmtpServer.h"
#include "MonitorFixture.h"
#include "PortGate.h"
#include "QuietSensor.h"
#include "SensorReports.h"
#include "common/delivery/Outbox.h"
#include "common/widgets/OfficeStatusBar.h"
#include "common/widgets/WidgetPrompts.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/dialog/AlarmTextRules.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/alarms/evaluation/AlarmEvaluation.h"
#include "monitor/alarms/evaluation/LongTimer.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/alarms/shutdown/TTurnOffForm.h"
#include "monitor/alarms/sms/SmsDispatch.h"
#include "monitor/sensor/SensorLinkState.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <cmath>
#include <optional>

using Listener = LocalSmtpServer::Listener;

namespace {

// Line feed before carriage return, the reverse of the usual order. The notification texts are
// compared whole or by their ending, so this order counts.
const QString Note = QStringLiteral("\n\r");
const QString EmailSent =
    QStringLiteral("E' stata inviata un'email di allarme all'indirizzo impostato.");

// Appends to `path` until the file system has no room left.
void FillUp(const QString& path) {
    // Append keeps what the file already holds, which matters when the path is the live log.
    // Unbuffered sends each write straight to the file system, so a full disk shows in the result
    // of that write and not at a later flush.
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    // A short count or -1 ends the loop, so the disk is full once a chunk no longer fits whole.
    const QByteArray chunk(512, '#');
    while (file.write(chunk) == chunk.size()) {
    }
}

} // namespace

// Each test stores settings, starts a monitor on them, feeds readings through read() and checks
// notifications, boxes, status bar and received mails. The SMTP server is started once and shared
// by the tests; the monitor and the sensor are made anew. Settings have to be stored before the
// monitor starts, and read() needs a connected device, which readInsideTheLimits() waits for.
class tst_AlarmRehearsal : public QObject {
    Q_OBJECT

    LocalSmtpServer server_{QStringLiteral("ventaro"), QStringLiteral("secret")};
    // Declared before monitor_, which works on a raw pointer to it. Members are destroyed in
    // reverse order, so the monitor goes first, the same order in which the tests reset the two.
    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;
    QList<ReceivedMail> received_;
    // Every box and dialog that would hold up a reading fails the test at once.
    std::optional<BoxWatch> watch_;

    // Collects what the server received; safe to ask repeatedly.
    qsizetype received() {
        // The list grows until it is cleared, so the size is the count of mails since the start of
        // the monitor and not since the last call. QTRY_COMPARE evaluates its expression many
        // times and relies on that.
        received_ += server_.takeReceived();
        return received_.size();
    }

    // Limits 10 to 35 with power-off above 50: 25 and 30 are inside, 36.2 raises the alarm only,
    // and 51 is past both upper limits. Tests that need another value overwrite single keys
    // afterwards, before the monitor starts.
    void storeAlarmSettings() {
        clearSettings();
        const QList<std::pair<const char*, QVariant>> values{
            {"smtp", QStringLiteral("127.0.0.1")},
            {"porta", QString::number(server_.port(Listener::Open))},
            {"email", QStringLiteral("anna@example.com; bruno@example.org")},
            {"from", QStringLiteral("monitor@example.com")},
            {"email_ssl", 2},
            {"email_auth", 0},
            {"Allarme_email", 1},
            {"Allarme_email_OK", 1},
            {"popup", 1},
            {"Tmin", QStringLiteral("10")},
            {"Tmax", QStringLiteral("35")},
            {"Spegni_PC", 1},
            {"Tmax_shutdown", QStringLiteral("50")}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
    }

    // Moves the injected clock on by one second first, so successive readings carry different
    // times. The report goes straight to the form's handler, without the event loop, which is why
    // tests can check notifications and windows on the next line. The current device must already
    // be set.
    void read(double temperature) {
        const QList<quint8> report = ReportAt(temperature);
        monitor_->clock.advance(1000);
        monitor_->form().HidCtlDeviceData(monitor_->form().sensorLink().DispositivoCorrente, 0,
                                          report.constData(), quint16(report.size()));
    }
    EmailDispatch& emails() { return monitor_->form().alarms().emails(); }

    // The monitor with the settings stored so far, over the quiet sensor,
    // its boxes going to `boxes` when given, and nothing received yet.
    void startMonitor(Prompts* boxes = nullptr) {
        // Both the list and the server are emptied, so a mail that arrived late in an earlier test
        // is not counted in this one.
        received_.clear();
        server_.takeReceived();
        // The sensor has to exist before the fixture, which is handed its raw pointer.
        hid_ = QuietSensor();
        monitor_ = std::make_unique<MonitorFixture>(DataFolders::settingsFile(), hid_.get(), boxes);
        monitor_->start();
    }
    // Reports before the first are skipped while the sensor takes its
    // settings; an alarm starts from readings inside the limits.
    bool readInsideTheLimits() {
        // Runs the event loop until the device is there. On time-out it returns false, so that the
        // caller's QVERIFY fails before a reading is sent to a null device.
        if (!QTest::qWaitFor([this] { return monitor_->form().sensorLink().DispositivoCorrente; }))
            return false;
        read(25);
        read(25);
        return true;
    }
    // Calling last() on an empty list is not allowed in Qt. The empty string makes the comparison
    // fail with a readable message instead.
    QString lastNotification() const {
        const auto& shown = monitor_->notifications.shown;
        return shown.isEmpty() ? QString() : shown.last().message;
    }

private slots:
    // The port is known only after this, and the alarm settings store it. When it fails, Qt Test
    // runs none of the test functions.
    void initTestCase() { QVERIFY2(server_.start(), qPrintable(server_.errorString())); }
    // Runs before each test function and each data row, so the boxes noted in one do not carry
    // over into the next.
    void init() { watch_.emplace(); }
    void cleanup() { QCOMPARE(watch_->waitedFor(), QStringList()); }

    void alarmReturnAndShutdown() {
        storeAlarmSettings();
        startMonitor();
        QVERIFY(readInsideTheLimits());
        QCOMPARE(monitor_->notifications.shown.size(), 0);

        // 36.2 is above the limit of 35 but below the 50 of the power-off, so this is an alarm
        // without a countdown.
        read(36.2);
        QCOMPARE(monitor_->notifications.shown.last().title, QStringLiteral("Allarme Temperatura"));
        QVERIFY(lastNotification().endsWith(Note + EmailSent));
        QTRY_COMPARE_WITH_TIMEOUT(received(), 1, 30000);

        // Disarmed: a lasting alarm sends nothing more until the wait ends.
        const int shownBefore = monitor_->notifications.shown.size();
        read(37);
        QCOMPARE(monitor_->notifications.shown.size(), shownBefore);

        // 30 is inside 10 to 35 again. The return is announced although the wait after the alarm
        // has not ended.
        read(30);
        QCOMPARE(lastNotification(),
                 QStringLiteral("I valori sono rientrati nel range desiderato") + Note + EmailSent);
        // Waits for the dispatch to finish and then compares once: the alarm at 36.2 and the
        // return at 30 make two mails.
        QTRY_VERIFY_WITH_TIMEOUT(!emails().EmailInCorso(), 30000);
        QCOMPARE(received(), 2);
        const ReceivedMail& returned = received_.last();
        QCOMPARE(returned.rcptTos, (QStringList{QStringLiteral("anna@example.com"),
                                                QStringLiteral("bruno@example.org")}));
        QVERIFY(returned.body.contains(QStringLiteral("Temperatura rilevata:    30 °C")));

        // Ends the wait by hand. Moving the injected clock does not make a real timer fire, and
        // without this the 51 that follows would bring no new mail.
        Q_EMIT monitor_->w().TimerAttesaAllarme->timeout();
        read(51);
        TTurnOffForm& countdown = monitor_->app.turnOffDialog();
        QVERIFY(countdown.isVisible());
        // A further reading past both limits while the countdown is open adds no mail: the three
        // are those for 36.2, 30 and 51.
        read(52);
        QTRY_VERIFY_WITH_TIMEOUT(!emails().EmailInCorso(), 30000);
        QCOMPARE(received(), 3);

        // Cancelling must close the countdown without a power-off ever having been asked for.
        countdown.findChild<QPushButton*>(QStringLiteral("BtnAnnullaTurnOff"))->click();
        QVERIFY(!countdown.isVisible());
        QCOMPARE(monitor_->power.calls, 0);
        monitor_.reset();
        hid_.reset();
    }

    // The return e-mail's subject and first line say that the values are
    // back, in the language on screen, above the template with the values;
    // meanwhile the status bar says which limit is exceeded since when.
    void theReturnSaysItIsOver_data() {
        // The position in the language selector, which does not follow the order of the rows:
        // English is 0, Italian 1 and Spanish 2. The %1 in the state text is filled with the
        // alarm's date when the test runs.
        QTest::addColumn<int>("selectorIndex");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("back");
        QTest::newRow("Italian") << 1 << "Temperatura oltre il limite massimo dal %1"
                                 << "I valori sono rientrati nel range desiderato";
        QTest::newRow("English") << 0 << "Temperature above the upper limit since %1"
                                 << "The values returned in the desired range";
        QTest::newRow("Spanish") << 2 << "Temperatura por encima del límite máximo desde %1"
                                 << "Los valores se encuentran de nuevo dentro del rango deseado";
    }
    void theReturnSaysItIsOver() {
        QFETCH(int, selectorIndex);
        QFETCH(QString, state);
        QFETCH(QString, back);
        storeAlarmSettings();
        startMonitor();
        QVERIFY(readInsideTheLimits());
        read(36.2);
        // The clock moves only in read(), so now() is still the moment of the 36.2 reading.
        const QString since = AlarmDateText(monitor_->clock.now());
        // The language changes while the alarm is already on, so the status bar has to retranslate
        // a text it is showing, and the return mail has to use the new language.
        monitor_->w().cmdLingua->setCurrentIndex(selectorIndex);
        QCOMPARE(monitor_->w().AdvOfficeStatusBar1->panelText(OfficeStatusBar::TextPanel),
                 state.arg(since));
        QTRY_VERIFY_WITH_TIMEOUT(!emails().EmailInCorso(), 30000);

        read(30);
        QTRY_COMPARE_WITH_TIMEOUT(received(), 2, 30000);
        const ReceivedMail& returned = received_.last();
        QCOMPARE(returned.subject, back);
        QVERIFY2(returned.body.startsWith(back + QStringLiteral("\n\n")),
                 qPrintable(returned.body));
        QVERIFY(returned.body.contains(QStringLiteral("Temperatura rilevata:    30 °C")));
        monitor_.reset();
        hid_.reset();
    }

    // The mail server is away when the alarm comes and back later: the alarm
    // e-mail waits, the status bar says so, and it arrives once, as it was
    // composed at the alarm.
    void anAlarmDuringAnOutageArrivesOnceTheServerIsBack() {
        // The monitor is given the gate's port in place of the server's. The server itself runs
        // all along and is merely out of reach until the gate opens.
        PortGate gate(server_.port(Listener::Open));
        storeAlarmSettings();
        storeSetting(QStringLiteral("porta"), QString::number(gate.port()));
        startMonitor();
        // A pause of 50 ms whatever the argument, so the retries follow quickly. The dispatch
        // belongs to the monitor, hence after startMonitor().
        emails().pending().setPauses([](int) { return std::chrono::milliseconds(50); });
        QVERIFY(readInsideTheLimits());
        read(36.2);
        const QString alarm = QStringLiteral("Temperatura oltre il limite massimo dal ") +
                              AlarmDateText(monitor_->clock.now());
        QTRY_VERIFY_WITH_TIMEOUT(emails().pending().waiting(), 30000);
        const OfficeStatusBar* bar = monitor_->w().AdvOfficeStatusBar1;
        QCOMPARE(bar->panelText(OfficeStatusBar::TextPanel),
                 alarm + QStringLiteral(" · 1 messaggio in attesa"));
        // A newer value while the mail waits. The body must still say 36.2, which shows that the
        // mail was not composed again for the retry.
        read(37);
        QVERIFY(gate.open());
        QTRY_VERIFY_WITH_TIMEOUT(!emails().pending().waiting(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(received(), 1, 30000);
        QVERIFY(received_.first().body.contains(QStringLiteral("36.2")));
        QCOMPARE(bar->panelText(OfficeStatusBar::TextPanel), alarm);
        // With nothing left waiting, the outbox leaves no file behind.
        QVERIFY(!QFile::exists(Outbox::inDataFolder().fileOf(QStringLiteral("email"))));
        monitor_.reset();
        hid_.reset();
    }

    // The test button over STARTTLS with AUTH LOGIN, the server's certificate
    // trusted through the private authority setting.
    void testButtonSendsOnceAndShowsTheOutcome() {
        clearSettings();
        const QList<std::pair<const char*, QVariant>> values{
            {"smtp", QStringLiteral("127.0.0.1")},
            {"porta", QString::number(server_.port(Listener::StartTls))},
            {"user", QStringLiteral("ventaro")},
            {"save_smtppass", 1},
            {"smtppass", QStringLiteral("secret")},
            {"email", QStringLiteral("anna@example.com")},
            {"email_ssl", 0},
            {"email_auth", 1},
            {"smtp_cafile", server_.caFile()}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
        // Started without startMonitor() because no simulated sensor is needed here, so the
        // received mails are cleared by hand below.
        monitor_ = std::make_unique<MonitorFixture>();
        monitor_->start();
        TAllarmeForm& dialog = monitor_->app.alarmDialog();
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("InviaEmail"));
        auto* status = dialog.findChild<QPlainTextEdit*>(QStringLiteral("StatusMemo"));
        received_.clear();
        server_.takeReceived();

        // No events are processed between the two clicks, so the second meets a send already under
        // way and must not start another.
        send->click();
        send->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.emailLight(), EmailLight::Green, 30000);
        QCOMPARE(received(), 1);
        QVERIFY(received_.first().tls);
        QCOMPARE(received_.first().user, QStringLiteral("ventaro"));

        // The password is changed only in the dialog's field, not in the stored settings. The
        // light was green, so waiting for red cannot be met by the earlier result.
        dialog.findChild<QLineEdit*>(QStringLiteral("Lblpassword"))->setText(QStringLiteral("no"));
        send->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.emailLight(), EmailLight::Red, 30000);
        const QStringList lines = status->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(lines.last().startsWith(QStringLiteral("ERRORE: ")), qPrintable(lines.last()));
        QCOMPARE(lines.at(lines.size() - 2), QString());

        dialog.findChild<QLineEdit*>(QStringLiteral("Lblpassword"))
            ->setText(QStringLiteral("secret"));
        send->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.emailLight(), EmailLight::Green, 30000);
        // Two mails for three completed attempts: the one with the wrong password delivered
        // nothing.
        QCOMPARE(received(), 2);
        monitor_.reset();
    }

    // A box that a reading raises stays on screen while the readings go on
    // being evaluated (the alarm e-mail, the countdown), and the readings
    // after it do not raise it again over itself.
    void aBoxFromAReadingHoldsNothingUp_data() {
        // Each row changes one setting on top of the alarm settings. Without an SMS account the
        // e-mail still goes out, so one mail; with the port "abc" it cannot, so none.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("mails");

        QTest::newRow("no SMS account")
            << "Allarme_sms" << QVariant(1) << "Inserire nome utente e password" << 1;
        QTest::newRow("bad e-mail port") << "porta" << QVariant(QStringLiteral("abc"))
                                         << "'abc' is not a valid integer value" << 0;
    }

    void aBoxFromAReadingHoldsNothingUp() {
        QFETCH(QString, setting);
        QFETCH(QVariant, value);
        QFETCH(QString, box);
        QFETCH(int, mails);
        storeAlarmSettings();
        storeSetting(setting, value);
        WidgetPrompts boxes;
        startMonitor(&boxes);
        QVERIFY(readInsideTheLimits());

        // Three readings above 35 in a row, yet the box may appear only once.
        for (const double temperature : {36.2, 37.0, 36.5})
            read(temperature);
        QCOMPARE(BoxWatch::shown(box), 1);
        QTRY_COMPARE_WITH_TIMEOUT(received(), mails, 30000);
        // The box is still open here and the wait has not been ended, but 51 must open the
        // countdown all the same.
        read(51);
        QVERIFY(monitor_->app.turnOffDialog().isVisible());
        QCOMPARE(BoxWatch::shown(box), 1);
        QCOMPARE(watch_->waitedFor(), QStringList());

        monitor_->app.turnOffDialog()
            .findChild<QPushButton*>(QStringLiteral("BtnAnnullaTurnOff"))
            ->click();
        QTRY_VERIFY_WITH_TIMEOUT(!emails().EmailInCorso(), 30000);
        // The box was left open on purpose; closed here, it does not reach the next test. The
        // monitor is then reset while `boxes`, whose address it was given, still exists.
        BoxWatch::closeAll();
        monitor_.reset();
        hid_.reset();
    }

    // Lines that cannot be written are reported once; the e-mail and the
    // power-off they describe happen all the same.
    void aLogThatCannotBeWrittenSilencesNoAction() {
        storeAlarmSettings();
        const QString logPath = DataFolders::commonDataDir() + QStringLiteral("Ventaro.log");
        QFile::remove(logPath);
        // A folder with the log's name stands where the file should be. Opening it for writing
        // fails even for root, which file permissions would not ensure.
        QVERIFY(QDir().mkpath(logPath));
        // Runs also when a failing check returns early, so later tests can write their log again.
        const auto unblock = qScopeGuard([&logPath] { QDir(logPath).removeRecursively(); });
        startMonitor();
        QVERIFY(readInsideTheLimits());

        read(36.2);
        QTRY_COMPARE_WITH_TIMEOUT(received(), 1, 30000);
        read(51);
        TTurnOffForm& countdown = monitor_->app.turnOffDialog();
        QVERIFY(countdown.isVisible());
        // Calls the timer's handler directly, eleven times for 0 to 10, instead of waiting for
        // real seconds. The power-off must have been asked for exactly once by then.
        for (int second = 0; second <= 10; ++second)
            countdown.TimerTurnOffTimer();
        QCOMPARE(monitor_->power.calls, 1);
        QStringList logReports;
        // Only messages that name the log's path count, so other prompts do not disturb the check.
        for (const FakePrompts::Shown& shown : monitor_->prompts.shown()) {
            if (shown.text.contains(logPath))
                logReports.append(shown.text);
        }
        QCOMPARE(logReports.size(), 1);

        monitor_->power.answer(false);
        countdown.findChild<QPushButton*>(QStringLiteral("BtnAnnullaTurnOff"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!emails().EmailInCorso(), 30000);
        monitor_.reset();
        hid_.reset();
    }

    // The data folder's disk fills up: the log and the autosave say so, once
    // each; the memo keeps every line; the alarm e-mail still goes out; and
    // the first tick after room was made saves everything.
    void aFullDiskSilencesNoAlarm() {
        // Declared before the guards below, so it is destroyed after them: the variable is
        // restored, the disk unmounted, and only then the empty folder removed.
        QTemporaryDir mountPoint;
        const QString disk = mountPoint.path();
        // execute() waits for the command and gives its exit code, or a negative value if it could
        // not run; anything but 0 skips the test.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=256k"), QStringLiteral("ventaro-test"),
                               disk}) != 0)
            QSKIP("A small tmpfs cannot be mounted here (that needs root): the full disk is "
                  "not tried");
        const auto unmount =
            qScopeGuard([&disk] { QProcess::execute(QStringLiteral("umount"), {disk}); });
        const QByteArray dataDir = qgetenv("VENTARO_DATA_DIR");
        // Set before the settings are stored and the monitor starts, so that both use the small
        // disk.
        qputenv("VENTARO_DATA_DIR", QFile::encodeName(disk + QStringLiteral("/ventaro/")));
        const auto restore = qScopeGuard([&dataDir] { qputenv("VENTARO_DATA_DIR", dataDir); });
        storeAlarmSettings();
        storeSetting(QStringLiteral("AutoSaveLog"), 1);
        startMonitor();
        QVERIFY(readInsideTheLimits());

        // Filled only now, because the settings, the start and the first two readings still need
        // room.
        FillUp(disk + QStringLiteral("/filler"));
        // The log's last page may still have room: take that too.
        FillUp(LogTail::path());
        read(36.2);
        QTRY_COMPARE_WITH_TIMEOUT(received(), 1, 30000);
        // Fires the autosave at once, while the disk is full. The same call further down finds
        // room again.
        QVERIFY(QMetaObject::invokeMethod(monitor_->w().TimerAutoSave, "timeout"));
        const int memoLines = monitor_->w().LogMemo->lineCount();
        // One line for each reading: 25, 25 and 36.2.
        QCOMPARE(memoLines, 3);
        const QStringList shown = monitor_->prompts.texts();
        QCOMPARE(shown.filter(LogTail::path()).size(), 1);
        const QString autosave = disk + QStringLiteral("/ventaro/AutoSave.log");
        QCOMPARE(shown.filter(autosave).size(), 1);

        QVERIFY(QFile::remove(disk + QStringLiteral("/filler")));
        QVERIFY(QMetaObject::invokeMethod(monitor_->w().TimerAutoSave, "timeout"));
        QFile saved(autosave);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file has two line ends more than the memo has lines, here 2 + 3 = 5.
        QCOMPARE(saved.readAll().count("\r\n"), 2 + memoLines);
        // The successful save adds no message, so the count stays as it was on the full disk.
        QCOMPARE(monitor_->prompts.texts().size(), shown.size());

        QTRY_VERIFY_WITH_TIMEOUT(!emails().EmailInCorso(), 30000);
        monitor_.reset();
        hid_.reset();
    }

    // A gateway that takes the request and never answers holds nothing up:
    // the readings go on being shown and evaluated, and the reply box says
    // what happened once the time-out has passed.
    void aSilentSmsGatewayHoldsNothingUp() {
        QTcpServer gateway;
        // No port is given, so the system picks a free one; serverPort() is valid only after this
        // call. The test never reads from or answers the connection.
        QVERIFY(gateway.listen(QHostAddress::LocalHost));
        storeAlarmSettings();
        const QList<std::pair<const char*, QVariant>> values{
            {"Allarme_sms", 1},
            {"sms_user", QStringLiteral("ventaro")},
            {"sms_pass", QStringLiteral("secret")},
            {"sms_to", QStringLiteral("393331234567")},
            {"sms_from", QStringLiteral("Allarme")},
            {"sms_server", QStringLiteral("http://127.0.0.1:%1/").arg(gateway.serverPort())}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
        startMonitor();
        // Half a second, set before the alarm starts the request. The reply text checked at the
        // end names it as 0.5 seconds.
        monitor_->form().alarms().sms().setTransferTimeout(std::chrono::milliseconds(500));
        QVERIFY(readInsideTheLimits());

        read(36.2);
        // Once the connection has arrived the request is under way, so the two readings that
        // follow are taken while it waits for its answer.
        QTRY_VERIFY(gateway.hasPendingConnections());
        read(37);
        read(36.5);
        // Checked without waiting: two readings at 25, then 36.2, 37 and 36.5 make five lines.
        QCOMPARE(monitor_->w().LogMemo->lineCount(), 5);
        QTRY_COMPARE_WITH_TIMEOUT(received(), 1, 30000);
        const auto* reply =
            monitor_->app.alarmDialog().findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
        QTRY_COMPARE_WITH_TIMEOUT(
            reply->toPlainText(),
            QStringLiteral("The SMS gateway did not answer within 0.5 seconds."), 10000);
        monitor_.reset();
        hid_.reset();
    }
};

// Supplies main() with an application object and runs the private slots as tests. The .moc file is
// included because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_AlarmRehearsal)
#include "tst_AlarmRehearsal.moc"

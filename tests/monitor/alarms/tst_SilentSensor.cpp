// A sensor that falls silent during an acquisition, end to end: the real
// windows, a simulated sensor that runs out of reports, the injected clock
// moved past the silence, and a real SMTP server on loopback.

#include "LocalSmtpServer.h"
#include "MonitorFixture.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/alarms/evaluation/AlarmEvaluation.h"
#include "monitor/alarms/evaluation/LongTimer.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Listener = LocalSmtpServer::Listener;

namespace {

// Three reports of 25 °C and 50 % a few milliseconds apart, then nothing.
// Each says the sensor samples every 30 s, as the window asks.
const QString ThreeReports = QStringLiteral("device product=\"Pellago RH\" pace=5\n"
                                            "report 09 C4 00 13 88 00 1E 00\n"
                                            "report 09 C4 00 13 88 00 1E 00\n"
                                            "report 09 C4 00 13 88 00 1E 00\n");
constexpr int Reports = 3;
// Three intervals of 30 s.
constexpr qint64 SilenceMs = 90 * 1000;

const QString SilentSince = QStringLiteral("Sensore silenzioso dal 14/03/26 13:48:20");
const QString ReportsAgain = QStringLiteral("Il sensore trasmette di nuovo");

std::unique_ptr<SimulatedHidBackend> simulate(const QString& scenario) {
    QString error;
    auto parsed = ParseScenario(scenario, QStringLiteral("silence"), QDir::current(), &error);
    if (!parsed) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return std::make_unique<SimulatedHidBackend>(std::move(*parsed));
}

} // namespace

class tst_SilentSensor : public QObject {
    Q_OBJECT

    LocalSmtpServer server_{QStringLiteral("ventaro"), QStringLiteral("secret")};
    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;
    std::unique_ptr<LogTail> log_;
    QList<ReceivedMail> received_;

    qsizetype received() {
        received_ += server_.takeReceived();
        return received_.size();
    }
    QStringList subjects() const {
        QStringList all;
        for (const ReceivedMail& mail : received_)
            all << mail.subject;
        return all;
    }
    qsizetype sendsStarted() const {
        return log_->messages().filter(QStringLiteral("Sending email to ")).size();
    }
    SensorLink& link() { return monitor_->form().link(); }
    EmailDispatch& emails() { return monitor_->form().alarms().emails(); }

    void storeAlarmSettings(bool silentSensorAlarm) {
        clearSettings();
        const QList<std::pair<const char*, QVariant>> values{
            {"smtp", QStringLiteral("127.0.0.1")},
            {"porta", QString::number(server_.port(Listener::Open))},
            {"email", QStringLiteral("anna@example.com")},
            {"email_ssl", 2},
            {"email_auth", 0},
            {"Allarme_email", 1},
            {"Allarme_email_OK", 1},
            {"popup", 1},
            {"ritardo_acq", 30},
            {"silent_sensor_alarm", silentSensorAlarm ? 1 : 0}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
    }

    // The monitor over the scenario, once it has taken every report.
    bool startAndTakeTheReports() {
        received_.clear();
        server_.takeReceived();
        hid_ = simulate(ThreeReports);
        if (!hid_)
            return false;
        log_ = std::make_unique<LogTail>();
        monitor_ = std::make_unique<MonitorFixture>(DataFolders::settingsFile(), hid_.get());
        monitor_->start();
        QSignalSpy readings(&link(), &SensorLink::readingArrived);
        return QTest::qWaitFor([&readings] { return readings.size() == Reports; });
    }

    // The watch looks at every second of the acquisition.
    bool waitTwoTicks() {
        QSignalSpy ticks(&link(), &SensorLink::acquisitionTick);
        return QTest::qWaitFor([&ticks] { return ticks.size() >= 2; });
    }

    void stopMonitor() {
        QTRY_VERIFY_WITH_TIMEOUT(!emails().EmailInCorso(), 30000);
        monitor_.reset();
        hid_.reset();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(server_.start(), qPrintable(server_.errorString())); }

    void silenceAndReturn_data() {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QStringList>("mails");
        QTest::newRow("switch on") << true << QStringList{SilentSince, ReportsAgain};
        QTest::newRow("switch off") << false << QStringList();
    }

    // One e-mail for the silence, however long it lasts; the wait timer
    // arming the actions again brings no second one.
    void silenceAndReturn() {
        QFETCH(bool, switchOn);
        QFETCH(QStringList, mails);
        storeAlarmSettings(switchOn);
        QVERIFY(startAndTakeTheReports());

        monitor_->clock.advance(SilenceMs);
        QVERIFY(waitTwoTicks());
        QCOMPARE(sendsStarted(), 0);

        monitor_->clock.advance(2000);
        if (switchOn) {
            QTRY_COMPARE_WITH_TIMEOUT(received(), 1, 30000);
            QCOMPARE(received_.first().subject, SilentSince);
            QCOMPARE(received_.first().body.trimmed(), SilentSince);
            QCOMPARE(monitor_->notifications.shown.last().message.section(QLatin1Char('\n'), 0, 0),
                     SilentSince);
        }
        QVERIFY(waitTwoTicks());
        Q_EMIT monitor_->w().TimerAttesaAllarme->timeout();
        QVERIFY(waitTwoTicks());
        QCOMPARE(sendsStarted(), switchOn ? 1 : 0);

        // Put back, the sensor reports from its first report again.
        QSignalSpy readings(&link(), &SensorLink::readingArrived);
        hid_->unplugNow(0);
        hid_->plugNow(0);
        QTRY_COMPARE_WITH_TIMEOUT(readings.size(), Reports, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(received(), mails.size(), 30000);
        QCOMPARE(subjects(), mails);
        QCOMPARE(sendsStarted(), mails.size());
        stopMonitor();
    }

    // The dispatch prepares an e-mail as it starts it: the silent one waits
    // for the send running before it and still says what it has to say.
    void silentEmailWaitsForTheRunningSend() {
        storeAlarmSettings(true);
        QVERIFY(startAndTakeTheReports());
        monitor_->app.alarmDialog().findChild<QPushButton*>(QStringLiteral("InviaEmail"))->click();
        QVERIFY(emails().EmailInCorso());
        monitor_->form().alarms().evaluation().sensorSilent(monitor_->clock.now());

        QTRY_COMPARE_WITH_TIMEOUT(received(), 2, 30000);
        QCOMPARE(subjects(),
                 (QStringList{QStringLiteral("Allarme Temperatura/Umidità"), SilentSince}));
        stopMonitor();
    }
};

QTEST_MAIN(tst_SilentSensor)
#include "tst_SilentSensor.moc"

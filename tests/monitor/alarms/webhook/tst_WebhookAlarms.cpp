// The alarm webhook end to end: the real windows with the e-mails switched
// off, a simulated sensor whose readings cross the limits and then stop, and
// an HTTP server on loopback that takes the POSTs.

#include "LocalHttpServer.h"
#include "MonitorFixture.h"
#include "QuietSensor.h"
#include "SensorReports.h"
#include "common/settings/SettingsStore.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/dialog/AlarmTextRules.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/sensor/SensorLink.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString Token = QStringLiteral("tk-Allarme.9");
const QString Back = QStringLiteral("I valori sono rientrati nel range desiderato");
const QString Again = QStringLiteral("Il sensore trasmette di nuovo");
// Three intervals of 30 s and a little more.
constexpr qint64 SilenceMs = 92 * 1000;

} // namespace

// One test slot walks a single alarm through its four moments, so its steps depend on each other:
// each reading or clock jump starts from the state the last one left, and events() must show one
// more entry each time.
class tst_WebhookAlarms : public QObject {
    Q_OBJECT

    LocalHttpServer server_;
    // The fixture is handed the raw pointer from hid_.get(), so the backend has to live longer
    // than the monitor: it is created first and, here and at the end of the test, destroyed last.
    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;

    // Runs before the monitor is built, and after initTestCase() has the server listening, because
    // the stored webhook address is made from the server's base URL.
    void storeSettings() {
        clearSettings();
        const QList<std::pair<const char*, QVariant>> values{
            {"Allarme_email", 0},
            {"Allarme_email_OK", 0},
            {"popup", 0},
            {"Tmin", QStringLiteral("10")},
            {"Tmax", QStringLiteral("35")},
            {"ritardo_acq", 30},
            {"silent_sensor_alarm", 1},
            {"webhook_url", server_.baseUrl() + QStringLiteral("alarms")}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
        // The token is the one value written with writeProtected() instead of storeSetting().
        SettingsStore().open()->writeProtected(QStringLiteral("webhook_token"), Token);
    }

    // Hands a report straight to the form's handler, one second of fake time after the previous
    // one. The current device must be set already, which the test waits for before its first call.
    void read(double temperature) {
        const QList<quint8> report = ReportAt(temperature);
        monitor_->clock.advance(1000);
        monitor_->form().HidCtlDeviceData(monitor_->form().sensorLink().DispositivoCorrente, 0,
                                          report.constData(), quint16(report.size()));
    }

    // An index past the end gives a default request and so an empty object: a POST that has not
    // come yet reads as empty fields.
    QJsonObject posted(qsizetype index) const {
        return QJsonDocument::fromJson(server_.requests().value(index).body).object();
    }
    QStringList events() const {
        QStringList all;
        for (qsizetype i = 0; i < server_.requests().size(); ++i)
            all << posted(i).value("event").toString();
        return all;
    }
    TAllarmeForm& dialog() { return monitor_->form().alarms().dialog(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(server_.listen()); }

    // One POST at each moment, with the e-mail's texts, though no e-mail is
    // switched on; the token travels with each.
    void eachMomentPostsOnce() {
        storeSettings();
        hid_ = QuietSensor();
        QVERIFY(hid_);
        monitor_ = std::make_unique<MonitorFixture>(DataFolders::settingsFile(), hid_.get());
        QVERIFY(monitor_->start());
        QVERIFY(
            QTest::qWaitFor([this] { return monitor_->form().sensorLink().DispositivoCorrente; }));
        // With the limits stored as 10 and 35, 25 is in range and 40 is over the upper one.
        read(25);
        read(25);
        read(40);
        QTRY_COMPARE_WITH_TIMEOUT(events(), QStringList{"alarm"}, 10000);
        QCOMPARE(posted(0).value("subject").toString(),
                 QStringLiteral("Allarme Temperatura/Umidità"));
        // emailText() is asked now, not when the POST went out, so this comparison has to come
        // before the next reading.
        QCOMPARE(posted(0).value("text").toString(), dialog().emailText());
        QVERIFY(posted(0).value("text").toString().contains(QStringLiteral("40")));
        QCOMPARE(posted(0).value("temperature").toDouble(), 40.0);
        QCOMPARE(posted(0).value("humidity").toDouble(), 50.0);
        QCOMPARE(posted(0).value("sensor").toObject().value("model").toString(),
                 QStringLiteral("Pellago RH"));
        QVERIFY(posted(0).value("limits_exceeded").toObject().value("temperature_high").toBool());

        // 41 continues the same alarm and must post nothing: the list checked after the return to
        // 25 goes from "alarm" directly to "return".
        read(41);
        read(25);
        QTRY_COMPARE_WITH_TIMEOUT(events(), (QStringList{"alarm", "return"}), 10000);
        QCOMPARE(posted(1).value("subject").toString(), Back);
        QCOMPARE(posted(1).value("text").toString(),
                 Back + QStringLiteral("\n\n") + dialog().emailText());
        QVERIFY(!posted(1).value("limits_exceeded").toObject().value("temperature_high").toBool());

        // Built before the clock jumps, because the text names the moment of the last reading.
        // read() advances the clock and then delivers, so now() is still that moment.
        const QString silent =
            QStringLiteral("Sensore silenzioso dal ") + AlarmDateText(monitor_->clock.now());
        // Only the fake clock leaps past the 90 s; the wait below gives the program real time to
        // notice it.
        monitor_->clock.advance(SilenceMs);
        QTRY_COMPARE_WITH_TIMEOUT(events(), (QStringList{"alarm", "return", "silent"}), 30000);
        QCOMPARE(posted(2).value("subject").toString(), silent);
        QCOMPARE(posted(2).value("text").toString(), silent);

        read(25);
        QTRY_COMPARE_WITH_TIMEOUT(
            events(), (QStringList{"alarm", "return", "silent", "reporting_again"}), 10000);
        QCOMPARE(posted(3).value("subject").toString(), Again);
        for (const LocalHttpServer::Request& request : server_.requests())
            QCOMPARE(request.header("Authorization"), "Bearer " + Token.toUtf8());
        monitor_.reset();
        hid_.reset();
    }
};

QTEST_MAIN(tst_WebhookAlarms)
#include "tst_WebhookAlarms.moc"

// The home-automation window as a user meets it: the values typed there are
// put in force and stored at once, a broker is reached and its state shown,
// the webhook's test says what the address answered, and an address that
// cannot be used is refused before anything is stored.

#include "LocalHttpServer.h"
#include "LocalMosquitto.h"
#include "MonitorFixture.h"
#include "QuietSensor.h"
#include "SensorReports.h"
#include "WindowPart.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/RoundLed.h"
#include "monitor/mqtt/MqttLink.h"
#include "monitor/shell/automation/TDomoticaForm.h"
#include "platform/DataFolders.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

class tst_TDomoticaForm : public QObject {
    Q_OBJECT

    LocalMosquitto broker_;
    // The monitor is given a raw pointer to this backend. Declared before monitor_, it is
    // destroyed after it, and cleanup() keeps the same order by hand.
    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;

    // Looked up through monitor_ at each call, so after a restart the helpers below reach the new
    // window. It needs startMonitor() to have run.
    TDomoticaForm& form() { return PartOf<TDomoticaForm>(monitor_->form()); }
    // The name must be the widget's object name and T must fit its class. Otherwise findChild()
    // gives null, which the helpers below dereference.
    template <class T> T* child(const char* name) {
        return form().findChild<T*>(QString::fromLatin1(name));
    }
    void type(const char* field, const QString& text) { child<QLineEdit>(field)->setText(text); }
    void click(const char* button) { child<QPushButton>(button)->click(); }
    QString said(const char* label) { return child<QLabel>(label)->text(); }
    // The monitor over a sensor that has reported, its window open.
    void startMonitor() {
        // Assigning here destroys any former backend, so a test that starts the monitor a second
        // time has to reset monitor_ first.
        hid_ = QuietSensor(QStringLiteral("product=\"Pellago RH\" serial=\"A17\""));
        monitor_ = std::make_unique<MonitorFixture>(hid_.get());
        monitor_->start();
        // The reports below are passed with the current device, so the monitor must have found the
        // sensor first.
        QTRY_VERIFY(monitor_->form().sensorLink().DispositivoCorrente);
        // The first report is skipped while the sensor takes its settings.
        const QList<quint8> report = ReportAt(22.5);
        for (int i = 0; i < 2; ++i)
            monitor_->form().HidCtlDeviceData(monitor_->form().sensorLink().DispositivoCorrente, 0,
                                              report.constData(), quint16(report.size()));
        monitor_->w().AdvBtnDomotica->click();
    }
    // Only fills in the fields. The tests click btnApplica themselves, which lets them change a
    // field in between.
    void typeBrokerAccount() {
        child<QCheckBox>("chkMqtt")->setChecked(true);
        type("edtMqttHost", QStringLiteral("127.0.0.1"));
        child<QSpinBox>("edtMqttPort")->setValue(broker_.port());
        type("edtMqttUser", QString::fromLatin1(LocalMosquitto::User));
        type("edtMqttPass", QString::fromLatin1(LocalMosquitto::Password));
    }

private Q_SLOTS:
    void initTestCase() {
        // The broker is started once for all the tests, and only if prepare() succeeded. A failure
        // here makes Qt Test skip every test of the class.
        QVERIFY2(broker_.prepare() && broker_.start(), qPrintable(broker_.error()));
    }
    // Runs before a test starts its monitor, so that monitor finds no settings left by the test
    // before.
    void init() { clearSettings(); }
    void cleanup() {
        monitor_.reset();
        hid_.reset();
    }

    void theBrokerTypedInIsReachedAndKept() {
        startMonitor();
        QVERIFY(form().isVisible());
        typeBrokerAccount();
        type("edtWebhookUrl", QStringLiteral("https://hooks.example/room"));
        type("edtWebhookToken", QStringLiteral("t0ken"));
        click("btnApplica");
        auto* light = child<RoundLed>("ledMqtt");
        // The connection is made over a real socket while the event loop runs, so the state is
        // polled, for up to 15 s instead of Qt Test's usual 5.
        QTRY_COMPARE_WITH_TIMEOUT(PartOf<MqttLink>(monitor_->form()).light(),
                                  MqttLink::Light::Connected, 15000);
        QVERIFY(light->isOn());
        QCOMPARE(light->color(), QColor(0, 200, 0));
        QCOMPARE(storedSetting(QStringLiteral("mqtt_host")).toString(),
                 QStringLiteral("127.0.0.1"));
        QCOMPARE(storedSetting(QStringLiteral("mqtt_port")).toInt(), int(broker_.port()));
        QCOMPARE(storedSetting(QStringLiteral("webhook_url")).toString(),
                 QStringLiteral("https://hooks.example/room"));
        // Passwords and tokens never stand in the file as typed.
        QFile file(DataFolders::settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains(LocalMosquitto::Password));
        QVERIFY(!stored.contains("t0ken"));

        // A new start reads them back and connects by itself.
        monitor_.reset();
        // The settings are not cleared and btnApplica is not clicked again, so the fields and the
        // connection below can come only from what was stored.
        startMonitor();
        QCOMPARE(child<QLineEdit>("edtMqttPass")->text(),
                 QString::fromLatin1(LocalMosquitto::Password));
        QCOMPARE(child<QLineEdit>("edtWebhookToken")->text(), QStringLiteral("t0ken"));
        QTRY_COMPARE_WITH_TIMEOUT(PartOf<MqttLink>(monitor_->form()).light(),
                                  MqttLink::Light::Connected, 15000);
    }

    void aRefusedLoginShowsWhy() {
        startMonitor();
        typeBrokerAccount();
        // Replaces just the password that typeBrokerAccount() filled in. Host, port and user stay
        // right, so it is the login that fails and not the connection.
        type("edtMqttPass", QStringLiteral("wrong"));
        click("btnApplica");
        QTRY_COMPARE_WITH_TIMEOUT(PartOf<MqttLink>(monitor_->form()).light(),
                                  MqttLink::Light::Failed, 15000);
        QCOMPARE(child<RoundLed>("ledMqtt")->color(), QColor(220, 0, 0));
        QVERIFY(!said("lblMqttStato").isEmpty());
    }

    void theWebhookTestSaysWhatTheAddressAnswered() {
        LocalHttpServer hook;
        QVERIFY(hook.listen());
        startMonitor();
        type("edtWebhookUrl", hook.baseUrl() + QStringLiteral("room"));
        click("btnWebhookProva");
        QTRY_VERIFY(said("lblWebhookEsito").startsWith(QStringLiteral("Consegnato: ")));
        QCOMPARE(hook.requests().size(), 1);

        LocalHttpServer::Response failing;
        // The server is reached and does answer, yet a status of 500 must count as not delivered.
        failing.status = 500;
        failing.reason = "Internal Server Error";
        hook.setResponse(failing);
        click("btnWebhookProva");
        // The label still shows the first result when the button is clicked. "Non consegnato: "
        // does not begin with "Consegnato: ", so the prefix tells the new result from the old one.
        QTRY_VERIFY(said("lblWebhookEsito").startsWith(QStringLiteral("Non consegnato: ")));
    }

    void anAddressThatCannotBeUsedIsRefused_data() {
        QTest::addColumn<QString>("address");
        // Each row breaks the rule in its own way: a host with the wrong scheme, a right scheme
        // without a host, and text with neither.
        QTest::newRow("another scheme") << "ftp://hooks.example/room";
        QTest::newRow("no host") << "https://";
        QTest::newRow("words") << "call me";
    }
    void anAddressThatCannotBeUsedIsRefused() {
        QFETCH(QString, address);
        startMonitor();
        type("edtWebhookUrl", address);
        click("btnApplica");
        // Compared at once, without waiting: the refusal has to be shown before click() returns.
        QCOMPARE(said("lblWebhookEsito"),
                 QStringLiteral("Indirizzo non valido: usare un indirizzo http:// o https://"));
        // An invalid value means that the key is absent, which is stricter than an empty address.
        // init() cleared the settings, so nothing older can stand there.
        QVERIFY(!storedSetting(QStringLiteral("webhook_url")).isValid());
    }
};

QTEST_MAIN(tst_TDomoticaForm)
#include "tst_TDomoticaForm.moc"

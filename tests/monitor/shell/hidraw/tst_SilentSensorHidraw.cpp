// A sensor pulled out during an acquisition on the real hidapi and libudev
// backend, its hidraw node faked by umockdev: the monitor tells at once, in
// one e-mail to a real SMTP server on loopback, that the sensor is silent.

#include "HidrawTestbed.h"
#include "LocalSmtpServer.h"
#include "MonitorFixture.h"
#include "SampleDescriptors.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/hidapi/HidapiBackend.h"

#include <QSignalSpy>
#include <QTest>

using Listener = LocalSmtpServer::Listener;

namespace {

FakeHidDevice sensor() {
    return {
        0x04D8, 0xF2C4, 0x0100, "Norvane", "Pellago RH", "SN-0042", SampleDescriptors::sensor()};
}

// 25 °C and 50 %, sampled every 2 s as the window asks; the sensor's 64
// data bytes.
QByteArray report() {
    QByteArray bytes = QByteArray::fromHex("09C40013880002");
    bytes.resize(64, '\0');
    return bytes;
}

} // namespace

class tst_SilentSensorHidraw : public QObject {
    Q_OBJECT

    LocalSmtpServer server_{QStringLiteral("ventaro"), QStringLiteral("secret")};

    void storeAlarmSettings() {
        clearSettings();
        const QList<std::pair<const char*, QVariant>> values{
            {"smtp", QStringLiteral("127.0.0.1")},
            {"porta", QString::number(server_.port(Listener::Open))},
            {"email", QStringLiteral("anna@example.com")},
            {"email_ssl", 2},
            {"email_auth", 0},
            {"Allarme_email", 1},
            {"Allarme_email_OK", 1},
            {"silent_sensor_alarm", 1}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
    }

private Q_SLOTS:
    void initTestCase() {
        HidrawTestbed probe;
        QVERIFY2(HidrawTestbed::redirectsThisProcess(), "the test must run under umockdev-wrapper");
        QVERIFY2(server_.start(), qPrintable(server_.errorString()));
    }

    void pulledOutDuringAnAcquisition() {
        storeAlarmSettings();
        // The backend and the monitor go before the testbed they look at.
        HidrawTestbed testbed;
        const QString node = testbed.plug(sensor());
        HidapiBackend backend;
        auto monitor = std::make_unique<MonitorFixture>(DataFolders::settingsFile(), &backend);
        const LogTail log;
        monitor->start();
        SensorLink& link = monitor->form().link();
        QTRY_VERIFY(link.state().acquiring);

        QSignalSpy readings(&link, &SensorLink::readingArrived);
        testbed.deliverInput(node, report());
        testbed.deliverInput(node, report());
        QTRY_COMPARE(readings.size(), 2);

        testbed.hangUp(node);
        testbed.unplug(node);
        QList<ReceivedMail> received;
        QTRY_VERIFY_WITH_TIMEOUT((received += server_.takeReceived()).size() == 1, 30000);
        const QString silent = QStringLiteral("Sensore silenzioso dal 14/03/26 13:48:20");
        QCOMPARE(received.first().subject, silent);
        QCOMPARE(received.first().body.trimmed(), silent);
        QVERIFY(!link.state().acquiring);

        EmailDispatch& emails = monitor->form().alarms().emails();
        QTRY_VERIFY_WITH_TIMEOUT(!emails.EmailInCorso(), 30000);
        QCOMPARE(log.messages().filter(QStringLiteral("Sending email to ")).size(), 1);
        QCOMPARE(log.messages().filter(QStringLiteral("sensor silent since ")),
                 QStringList{QStringLiteral("sensor silent since 14/03/26 13:48:20")});
        monitor.reset();
    }
};

QTEST_MAIN(tst_SilentSensorHidraw)
#include "tst_SilentSensorHidraw.moc"

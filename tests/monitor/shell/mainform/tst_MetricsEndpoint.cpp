// The monitor's metrics endpoint as a Prometheus server sees it: off unless
// asked for, then scraped by a real Prometheus of the test's own while the
// monitor reads.

#include "LocalHttpServer.h"
#include "LocalPrometheus.h"
#include "LocalSmtpServer.h"
#include "MonitorFixture.h"
#include "WindowPart.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/alarms/sms/SmsDispatch.h"
#include "monitor/cloud/CloudLink.h"
#include "monitor/metrics/MonitorMetrics.h"
#include "monitor/shell/settings/MainSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>

#include <cmath>

namespace {

using Bytes = QList<quint8>;

// 25.00 °C, 50.00 %, interval 2 s.
const Bytes Report25{0x09, 0xC4, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};
// 40.00 °C, beyond the default limit of 35 °C.
const Bytes Report40{0x0F, 0xA0, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};
// A temperature the sensor cannot have measured.
const Bytes OutOfRange{0x7F, 0xFF, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};

// Fetches a URL while the event loop keeps running, so that a server living in this same process
// can answer. After 10 s without an end it gives an empty body; an HTTP error status is not told
// apart, its body is returned like any other.
QByteArray Get(QNetworkAccessManager& network, const QUrl& url) {
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
    const QByteArray body = finished ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

// The samples of the families whose name ends in `suffix`, by name.
QMap<QByteArray, double> SamplesEndingIn(const QByteArray& text, const QByteArray& suffix) {
    QMap<QByteArray, double> samples;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // A plain sample is "name value": "ventaro_temperature_celsius 25" gives that name and 25.
        // Comment lines start with # and blank lines have one part, so both are skipped; a name
        // with labels ends in a brace and does not match a bare suffix.
        if (!line.startsWith('#') && parts.size() == 2 && parts[0].endsWith(suffix))
            samples.insert(parts[0], parts[1].toDouble());
    }
    return samples;
}

// A cloud account and an SMS gateway in one: the account logs in and owns
// the code VNT42; the alarm's SMS and push requests are taken or refused.
LocalHttpServer::Response CloudAndGateway(const LocalHttpServer::Request& request, bool taken) {
    // The account paths answer alike whether or not deliveries are taken, because the login and
    // the sensor's association must succeed before an alarm can send a push at all. Just the
    // remaining paths, where SMS and push requests arrive, depend on `taken`.
    LocalHttpServer::Response answer;
    answer.contentType = "application/json";
    if (request.path == "/api/v1/user.php") {
        answer.body = R"({"user_ok":1,"sens_list":[{"codice":"VNT42"}]})";
    } else if (request.path == "/api/v1/put.php") {
        answer.body = R"({"user_ok":1})";
    } else if (taken) {
        answer.body = R"({"ok":1})";
    } else {
        answer.status = 500;
        answer.reason = "Internal Server Error";
        answer.body = R"({"error":"broken"})";
    }
    return answer;
}

} // namespace

// A test that needs a monitor stores its settings first, then builds the fixture, then calls
// start(). The monitor lives in the test's own process, so requests to it go over loopback while
// the test runs the event loop.
class tst_MetricsEndpoint : public QObject {
    Q_OBJECT

    QNetworkAccessManager network_;

    // Hands the bytes straight to the form's report handler with no device behind them, so a
    // reading is processed without a sensor.
    void feed(MonitorFixture& monitor, const Bytes& bytes) {
        monitor.form().HidCtlDeviceData(nullptr, 0, bytes.constData(), quint16(bytes.size()));
    }
    // Asks for the port at each scrape: the tests listen on port 0, which lets the system pick a
    // free one, so the number is known only once the monitor has started.
    QByteArray scrape(MonitorFixture& monitor) {
        return Get(network_, QUrl(QStringLiteral("http://127.0.0.1:%1/metrics")
                                      .arg(PartOf<MonitorMetrics>(monitor.form()).port())));
    }

private Q_SLOTS:
    // Without this a metrics_listen stored by one test would switch the endpoint on in the next,
    // and offUnlessAsked would fail.
    void init() { clearSettings(); }

    void offUnlessAsked() {
        MonitorFixture monitor;
        // Opened before start(), so that whatever start-up logs is caught; the same order matters
        // in the next test.
        LogTail log;
        monitor.start();
        QCOMPARE(PartOf<MonitorMetrics>(monitor.form()).port(), quint16(0));
        const QStringList about =
            log.messages().filter(QRegularExpression(QStringLiteral("^Metrics")));
        QVERIFY2(about.isEmpty(), qPrintable(about.join(u'\n')));
    }

    void aWrongAddressIsLoggedAndTheMonitorGoesOn() {
        // A host name in place of an IP address. The endpoint must stay off, shown by port 0, with
        // one line in the log and no prompt to the user.
        storeSetting(QStringLiteral("metrics_listen"), QStringLiteral("example.org:9478"));
        MonitorFixture monitor;
        LogTail log;
        monitor.start();
        QCOMPARE(PartOf<MonitorMetrics>(monitor.form()).port(), quint16(0));
        QVERIFY(log.messages().contains(
            QStringLiteral("Metrics off: \"example.org\" is not an address of this machine")));
        QVERIFY(monitor.prompts.shown().isEmpty());
    }

    void readingsInCelsiusWhateverTheUnit() {
        storeSetting(QStringLiteral("metrics_listen"), QStringLiteral("127.0.0.1:0"));
        MonitorFixture monitor;
        monitor.start();
        QVERIFY(PartOf<MonitorMetrics>(monitor.form()).port() != 0);
        // Before the first reading the family is missing altogether, rather than exported with a
        // made-up 0.
        QVERIFY(!scrape(monitor).contains("ventaro_temperature_celsius"));

        // Index 1 switches the display to Fahrenheit, where 25 °C reads 77; the export must still
        // say 25.
        monitor.w().cmbGradi->setCurrentIndex(1);
        feed(monitor, Report25);
        // 0x7FFF is 32767 hundredths, or 327.67 °C. The report counts as dropped and leaves both
        // the reading count and the last temperature as they were.
        feed(monitor, OutOfRange);
        const QByteArray text = scrape(monitor);
        // The line breaks at both ends make the match cover a whole line; without the last one,
        // "ventaro_readings_total 1" would also match a count of 10.
        for (const char* expected :
             {"\nventaro_temperature_celsius 25\n", "\nventaro_relative_humidity_ratio 0.5\n",
              "\nventaro_readings_total 1\n", "\nventaro_reports_dropped_total 1\n",
              "\nventaro_alarm_active{alarm=\"temperature_high\"} 0\n"})
            QVERIFY2(text.contains(expected), text.constData());
        // Every temperature exported, to the hundredth: 25 °C at 50 % has its
        // dew point at 13.85 °C and feels like 28.23 °C.
        const QMap<QByteArray, double> celsius = SamplesEndingIn(text, "_celsius");
        // QMap returns its keys sorted, hence the alphabetical list. A further family ending in
        // _celsius makes this fail until its value is checked here too.
        QCOMPARE(celsius.keys(), (QByteArrayList{"ventaro_dew_point_celsius",
                                                 "ventaro_perceived_temperature_celsius",
                                                 "ventaro_temperature_celsius"}));
        // Scaled and rounded to compare whole hundredths: 13.85 becomes 1385, whatever digits
        // follow in the export.
        QCOMPARE(std::round(celsius.value("ventaro_dew_point_celsius") * 100), 1385.0);
        QCOMPARE(std::round(celsius.value("ventaro_perceived_temperature_celsius") * 100), 2823.0);
        monitor.w().cmbGradi->setCurrentIndex(0);
        feed(monitor, Report40);
        // 40 °C is above the default maximum of 35 °C, so the gauge that read 0 at 25 °C now reads
        // 1.
        QVERIFY(scrape(monitor).contains("\nventaro_alarm_active{alarm=\"temperature_high\"} 1\n"));
        // The settings value survives the full save.
        PartOf<MainSettings>(monitor.form()).SalvaImpostazioni();
        QCOMPARE(storedSetting(QStringLiteral("metrics_listen")).toString(),
                 QStringLiteral("127.0.0.1:0"));
    }

    // An alarm's e-mail, SMS and push each count as sent or as failed, as
    // their peers on loopback took them: without a login, the SMTP server's
    // open listener takes the message and its plain one, which requires a
    // login, refuses it.
    void deliveriesCountAsTheirPeersTookThem_data() {
        // One flag sets both peers: which SMTP listener the monitor is pointed at, and how the web
        // server answers SMS and push requests.
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }

    void deliveriesCountAsTheirPeersTookThem() {
        QFETCH(bool, taken);
        using Listener = LocalSmtpServer::Listener;
        LocalSmtpServer mail(QStringLiteral("ventaro"), QStringLiteral("secret"));
        QVERIFY2(mail.start(), qPrintable(mail.errorString()));
        LocalHttpServer web;
        QVERIFY(web.listen());
        web.setHandler([taken](const LocalHttpServer::Request& request) {
            return CloudAndGateway(request, taken);
        });
        // The same local web server plays the cloud and the SMS gateway, so both addresses are its
        // base URL. With email_auth 0 the monitor does not log in, which is what the plain
        // listener refuses.
        const QList<std::pair<const char*, QVariant>> values{
            {"metrics_listen", QStringLiteral("127.0.0.1:0")},
            {"smtp", QStringLiteral("127.0.0.1")},
            {"porta", QString::number(mail.port(taken ? Listener::Open : Listener::Plain))},
            {"email", QStringLiteral("anna@example.com")},
            {"from", QStringLiteral("monitor@example.com")},
            {"email_ssl", 2},
            {"email_auth", 0},
            {"Allarme_email", 1},
            {"Allarme_sms", 1},
            {"sms_user", QStringLiteral("ventaro")},
            {"sms_pass", QStringLiteral("secret")},
            {"sms_to", QStringLiteral("393331234567")},
            {"sms_from", QStringLiteral("Allarme")},
            {"sms_server", web.baseUrl()},
            {"web_server", web.baseUrl()},
            {"web_user", QStringLiteral("anna")},
            {"web_pass", QStringLiteral("secret")}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
        MonitorFixture monitor;
        monitor.start();
        CloudLink& cloud = PartOf<CloudLink>(monitor.form());
        // The steps build on one another: the login must be valid before the code can be verified,
        // and the sensor associated before web sending and push are switched on.
        QTRY_VERIFY_WITH_TIMEOUT(cloud.LoginValido(), 30000);
        monitor.w().CodiceSens->setEditText(QStringLiteral("VNT42"));
        monitor.w().btnVerifica->click();
        QTRY_VERIFY_WITH_TIMEOUT(cloud.SensoreAssociato(), 30000);
        monitor.w().chkSendWeb->click();
        monitor.w().chkAbilitaPush->click();
        QVERIFY(cloud.pushWanted());

        AlarmLink& alarms = monitor.form().alarms();
        // The spies must exist before the alarm is raised, or a delivery that ends quickly would
        // go uncounted.
        QSignalSpy emailEnded(&alarms.emails(), &EmailDispatch::sendEnded);
        QSignalSpy smsEnded(&alarms.sms(), &SmsDispatch::smsEnded);
        QSignalSpy pushEnded(&cloud, &CloudLink::pushEnded);
        // A reading inside the limits comes first, so the alarm starts with the second one.
        feed(monitor, Report25);
        feed(monitor, Report40);
        // The sum waits for three endings of whatever kind; the counters below then prove that
        // e-mail, SMS and push ended once apiece.
        QTRY_COMPARE_WITH_TIMEOUT(emailEnded.size() + smsEnded.size() + pushEnded.size(), 3, 30000);
        const QByteArray text = scrape(monitor);
        for (const QByteArray family :
             {"ventaro_alarm_emails", "ventaro_alarm_sms", "ventaro_push_requests"}) {
            // Both counters are compared, so the one that stayed at 0 must be exported as well.
            // When refused, for instance, sent is 0 and failed is 1.
            for (const QByteArray& line :
                 QByteArrayList{family + "_sent_total " + (taken ? "1" : "0"),
                                family + "_failed_total " + (taken ? "0" : "1")})
                QVERIFY2(text.contains('\n' + line + '\n'), qPrintable(line + " in\n" + text));
        }
    }

    void promtoolAcceptsTheExposition() {
        const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
        if (promtool.isEmpty())
            QSKIP("promtool is not installed (Debian package prometheus)");
        storeSetting(QStringLiteral("metrics_listen"), QStringLiteral("127.0.0.1:0"));
        MonitorFixture monitor;
        monitor.start();
        feed(monitor, Report25);
        QProcess check;
        check.start(promtool, {QStringLiteral("check"), QStringLiteral("metrics")});
        check.write(scrape(monitor));
        // promtool reads the metrics from standard input until its end; with the channel left open
        // it would go on waiting and the test would time out.
        check.closeWriteChannel();
        QVERIFY(check.waitForFinished(30000));
        const QByteArray complaints = check.readAllStandardOutput() + check.readAllStandardError();
        // Silence is required besides exit code 0, so remarks on naming or help texts fail the
        // test too.
        QVERIFY2(check.exitCode() == 0 && complaints.trimmed().isEmpty(), complaints.constData());
    }

    void theExampleConfigurationIsValid_data() {
        // The kind is the promtool subcommand: "check config" reads a server configuration, "check
        // rules" a file of alert rules.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("scrape job") << "config"
                                    << "prometheus.yml";
        QTest::newRow("alert rules") << "rules"
                                     << "ventaro-alerts.yml";
    }

    void theExampleConfigurationIsValid() {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
        if (promtool.isEmpty())
            QSKIP("promtool is not installed (Debian package prometheus)");
        QProcess check;
        // Merged so that the single readAll() below shows what promtool wrote to either stream.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(promtool, {QStringLiteral("check"), kind,
                               QStringLiteral(PROMETHEUS_EXAMPLES "/") + file});
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAll().constData());
    }

    void aPrometheusServerScrapesTheRoom() {
        if (LocalPrometheus::executable().isEmpty())
            QSKIP("prometheus is not installed (Debian package prometheus)");
        storeSetting(QStringLiteral("metrics_listen"), QStringLiteral("127.0.0.1:0"));
        MonitorFixture monitor;
        monitor.start();
        // Two readings, so that the total of 2 queried later differs from the 1 that `up` gives.
        feed(monitor, Report25);
        feed(monitor, Report25);

        LocalPrometheus prometheus;
        QVERIFY(prometheus.start(PartOf<MonitorMetrics>(monitor.form()).port()));
        // Polled, because the value appears only after Prometheus has started and made its first
        // scrape. The reading count came with that same scrape, so it can be compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(prometheus.query(QStringLiteral("ventaro_temperature_celsius")),
                                  QStringLiteral("25"), 60000);
        QCOMPARE(prometheus.query(QStringLiteral("ventaro_readings_total")), QStringLiteral("2"));
        // Prometheus itself records `up`, as 1 when its last scrape of the target succeeded.
        QCOMPARE(prometheus.query(QStringLiteral("up{job=\"room\"}")), QStringLiteral("1"));
        QVERIFY2(prometheus.stop(), prometheus.output().constData());
    }
};

QTEST_MAIN(tst_MetricsEndpoint)
#include "tst_MetricsEndpoint.moc"

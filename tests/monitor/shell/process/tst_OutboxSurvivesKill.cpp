// The real monitor killed while an alarm e-mail waits for the mail server:
// the next start delivers it once, as it was composed, and a start after
// that sends nothing again.

#include "HeadlessMonitor.h"
#include "LocalSmtpServer.h"
#include "LoopbackPorts.h"
#include "MetricsScrape.h"
#include "PortGate.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include <csignal>

using Listener = LocalSmtpServer::Listener;

namespace {

// Three readings at 22 °C, then five at 28 °C, 20 ms apart.
QString WriteScenario(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("device product=\"Pellago RH\" vid=04D8 pid=003F input=65 output=65 pace=20\n");
    // The first two bytes after the report's start are the temperature in hundredths of a degree:
    // 0x0898 is 2200, so 22 °C, and 0x0AF0 is 2800, so 28 °C.
    for (int i = 0; i < 8; ++i)
        file.write(i < 3 ? "report 08 98 00 12 C4 00 01 00\n" : "report 0A F0 00 12 C4 00 01 00\n");
    return path;
}

} // namespace

// One test runs three monitor processes in turn. They share the mail server, the metrics port, the
// user's settings and the outbox file, so each step relies on what the step before left behind.
class tst_OutboxSurvivesKill : public QObject {
    Q_OBJECT

    LocalSmtpServer server_{QStringLiteral("ventaro"), QStringLiteral("secret")};
    QNetworkAccessManager network_;
    quint16 metricsPort_ = FreeLoopbackPort();
    QString outboxFile_;

    QByteArray metric(const QByteArray& sample) {
        return MetricSample(network_, metricsPort_, sample);
    }

    // Call this before start(): clear() drops what the previous run was given, and the QSettings
    // destructor writes the values out on return, so the next process finds them.
    void storeSettings(quint16 smtpPort, const QString& tmax) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                           QStringLiteral("Ventaro"));
        settings.clear();
        const QList<std::pair<const char*, QVariant>> values{
            {"AutoStartMonitor", 1},
            {"AutoUpdate", 0},
            {"metrics_listen", QStringLiteral("127.0.0.1:%1").arg(metricsPort_)},
            {"smtp", QStringLiteral("127.0.0.1")},
            {"porta", QString::number(smtpPort)},
            {"email", QStringLiteral("anna@example.com")},
            {"email_ssl", 2},
            {"email_auth", 0},
            {"Allarme_email", 1},
            {"Tmin", QStringLiteral("10")},
            {"Tmax", tmax}};
        for (const auto& [name, value] : values)
            settings.setValue(QString::fromLatin1(name), value);
    }

    void start(QProcess& monitor) {
        // The file is written anew for each start, so every monitor gets the same eight readings,
        // the ones at 28 °C included.
        const QString scenario =
            WriteScenario(QDir::current().filePath(QStringLiteral("outbox.scenario")));
        StartHeadlessMonitor(monitor, QStringLiteral(VENTARO_MONITOR), scenario);
    }

    static void stop(QProcess& monitor, int signal) {
        ::kill(pid_t(monitor.processId()), signal);
        monitor.waitForFinished(10000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(server_.start(), qPrintable(server_.errorString()));
        const QString dataDir = qEnvironmentVariable("VENTARO_DATA_DIR");
        QVERIFY(!dataDir.isEmpty());
        outboxFile_ = QDir(dataDir).filePath(QStringLiteral("outbox/email.json"));
    }

    void aKilledMonitorsAlarmE_mailArrivesOnceAfterTheNextStart() {
        PortGate gate(server_.port(Listener::Open));
        // With the limit at 25, the readings at 22 °C pass and those at 28 °C raise the alarm. The
        // gate's port stands in for the server's own, which keeps the mail waiting until
        // gate.open().
        storeSettings(gate.port(), QStringLiteral("25"));
        QProcess first;
        start(first);
        QVERIFY(first.waitForStarted());
        // The kill must come only after the message is on disk and counted as waiting; SIGKILL
        // leaves the process no chance to write anything more.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(outboxFile_), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(metric("ventaro_messages_waiting{kind=\"email\"}"),
                                  QByteArray("1"), 30000);
        stop(first, SIGKILL);
        QFile kept(outboxFile_);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Read now, because the file is gone once the mail is delivered. The composed mail is
        // base64 text in the inner "message" of the entry's "message" object.
        const QJsonObject entry = QJsonDocument::fromJson(kept.readAll()).object();
        const QByteArray composed = QByteArray::fromBase64(
            entry.value("message").toObject().value("message").toString().toLatin1());
        QVERIFY(composed.contains("28"));

        // Back within the limits, and the server reachable again.
        QVERIFY(gate.open());
        // The second run also reads 28 °C; a limit of 35 keeps it from raising an alarm of its
        // own, so whatever arrives is the mail that was kept.
        storeSettings(gate.port(), QStringLiteral("35"));
        QProcess second;
        start(second);
        QVERIFY(second.waitForStarted());
        QList<ReceivedMail> received;
        // The condition runs at each poll, so the mails taken are added up rather than replaced.
        QTRY_VERIFY_WITH_TIMEOUT((received += server_.takeReceived()).size() >= 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(outboxFile_), 30000);
        stop(second, SIGTERM);
        // Counts what was taken up to the first arrival. A duplicate coming later stays with the
        // server and fails the last check of the test.
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().raw, composed);

        QProcess third;
        start(third);
        QVERIFY(third.waitForStarted());
        // A reading shows that the third monitor is up and answering, so the zeros below are its
        // own counts.
        QTRY_VERIFY_WITH_TIMEOUT(metric("ventaro_readings_total").toInt() > 0, 30000);
        QCOMPARE(metric("ventaro_messages_waiting{kind=\"email\"}"), QByteArray("0"));
        QCOMPARE(metric("ventaro_alarm_emails_sent_total"), QByteArray("0"));
        stop(third, SIGTERM);
        QVERIFY(server_.takeReceived().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_OutboxSurvivesKill)
#include "tst_OutboxSurvivesKill.moc"

#include "FakeClock.h"
#include "LocalSmtpServer.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/AlarmStrings.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/sensor/Reading.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using Listener = LocalSmtpServer::Listener;

namespace {

const QString User = QStringLiteral("ventaro");
const QString Password = QStringLiteral("s3gr3to&=+");

// The dispatcher with a job the test can change and its status box recorded.
struct Rig {
    std::optional<MailJob> job;
    QStringList status;
    QList<bool> outcomes;
    Lettura lettura;
    AlarmStrings strings;
    EmailDispatch dispatch;

    Rig()
        : dispatch([this] { return job; },
                   {[this] { status.clear(); }, [this](const QString& line) { status << line; },
                    [this](bool ok) { outcomes << ok; }},
                   lettura, strings) {
        strings.strsErrore = QStringLiteral("ERRORE: ");
        lettura.TemperaturaTesto = QStringLiteral("36.2");
        lettura.UmiditaTesto = QStringLiteral("48.0");
    }
};

} // namespace

class tst_EmailDispatch : public QObject {
    Q_OBJECT

    LocalSmtpServer server_{User, Password};
    QTemporaryDir logFolder_;
    FakeClock logClock_;

    MailJob job(quint16 port) const {
        MailJob job;
        job.host = QStringLiteral("127.0.0.1");
        job.port = port;
        job.user = User;
        job.password = Password;
        job.authLogin = true;
        job.tls = TlsMode::Disabilitato;
        job.recipients = QStringLiteral("anna@example.com");
        job.subject = QStringLiteral("Allarme");
        job.body = QStringLiteral("Temperatura rilevata: 36.2 °C");
        return job;
    }
    QString log() const {
        QFile file(LogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        InitLog({QStringLiteral("[1] "), logFolder_.filePath(QStringLiteral("Ventaro.log")),
                 &logClock_});
        QVERIFY2(server_.start(), qPrintable(server_.errorString()));
    }

    void aRequestDuringASendWaitsForIt() {
        server_.takeReceived();
        Rig rig;
        rig.job = job(server_.port(Listener::Plain));
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QVERIFY(rig.dispatch.EmailInCorso());
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, (QList<bool>{true, true}), 30000);
        QVERIFY(!rig.dispatch.EmailInCorso());
        QCOMPARE(server_.takeReceived().size(), 2);
        QVERIFY(log().contains(QStringLiteral("Sending email to anna@example.com [127.0.0.1:%1] "
                                              "t=36.2 r=48.0")
                                   .arg(rig.job->port)));
        QVERIFY(!log().contains(Password));
    }

    void aFailedSendShowsTheErrorAndFreesTheClient() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 closed = probe.serverPort();
        probe.close();
        Rig rig;
        rig.job = job(closed);
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, QList<bool>{false}, 30000);
        QVERIFY(!rig.dispatch.EmailInCorso());
        QVERIFY(rig.status.size() >= 2);
        QCOMPARE(rig.status[rig.status.size() - 2], QString());
        QVERIFY(rig.status.last().startsWith(QStringLiteral("ERRORE: ")));
        QVERIFY(!log().contains(QStringLiteral("ERRORE: ")));
    }

    // A server that goes down in the middle of a message, or takes the
    // connection and never answers: the send fails with the reason within
    // its time-outs, and the next alarm e-mail goes out.
    void aBrokenServerDoesNotStopTheNextE_mail_data() {
        QTest::addColumn<bool>("silent");
        QTest::newRow("drops the connection in DATA") << false;
        QTest::newRow("never answers") << true;
    }

    void aBrokenServerDoesNotStopTheNextE_mail() {
        QFETCH(bool, silent);
        QTcpServer silentServer;
        QVERIFY(silentServer.listen(QHostAddress::LocalHost));
        server_.takeReceived();
        Rig rig;
        rig.job = job(silent ? silentServer.serverPort() : server_.port(Listener::DropData));
        rig.job->timeoutSeconds = 1;
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, QList<bool>{false}, 30000);
        QVERIFY2(rig.status.last().startsWith(QStringLiteral("ERRORE: ")) &&
                     rig.status.last().size() > 8,
                 qPrintable(rig.status.last()));
        QVERIFY(server_.takeReceived().isEmpty());

        rig.job = job(server_.port(Listener::Plain));
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, (QList<bool>{false, true}), 30000);
        QCOMPARE(server_.takeReceived().size(), 1);
    }

    void anE_mailThatCannotBePreparedIsNotSent() {
        Rig rig;
        QVERIFY(!rig.dispatch.AvviaInvioEmail());
        QVERIFY(!rig.dispatch.EmailInCorso());
        QVERIFY(rig.outcomes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_EmailDispatch)
#include "tst_EmailDispatch.moc"

/*
 * Sends alarm e-mails through EmailDispatch to a real SMTP server on loopback and checks the
 * outcomes, the status lines, the log and the outbox file. Each test builds its own Rig, sets a
 * job, calls AvviaInvioEmail() and lets the event loop run until the expected outcomes are
 * recorded. The server and the log are shared by all tests, so a test that counts messages first
 * empties the spool with takeReceived(). Retries are reached through pending(), whose pauses the
 * tests shorten or stretch to suit what they check.
 */
#include "FakeClock.h"
#include "LocalSmtpServer.h"
#include "LoopbackPorts.h"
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

// The dispatcher with a job the test can change, its status box recorded
// and an outbox of its own.
struct Rig {
    // Handed out afresh whenever the dispatcher asks, so a change in mid-test reaches its next
    // request. Empty stands for an e-mail that cannot be prepared.
    std::optional<MailJob> job;
    // Holds the lines since the dispatcher last cleared the box, not the whole history; outcomes
    // is never cleared.
    QStringList status;
    QList<bool> outcomes;
    Lettura lettura;
    AlarmStrings strings;
    FakeClock clock;
    QTemporaryDir outbox;
    // Declared last because it is built from the members above and its callbacks write to them:
    // they must exist before it and outlive it.
    EmailDispatch dispatch;

    Rig()
        : dispatch([this] { return job; },
                   {[this] { status.clear(); }, [this](const QString& line) { status << line; },
                    [this](bool ok) { outcomes << ok; }},
                   lettura, strings, clock, Outbox(outbox.path())) {
        // Filled in after dispatch was built, so the tests rely on it reading strings and lettura
        // when it sends.
        strings.strsErrore = QStringLiteral("ERRORE: ");
        strings.strsRiprovaEmail = QStringLiteral("retry %1 in %2 s: %3");
        lettura.TemperaturaTesto = QStringLiteral("36.2");
        lettura.UmiditaTesto = QStringLiteral("48.0");
    }

    QString outboxFile() const { return Outbox(outbox.path()).fileOf(QStringLiteral("email")); }
};

} // namespace

class tst_EmailDispatch : public QObject {
    Q_OBJECT

    LocalSmtpServer server_{User, Password};
    // The log's folder and clock belong to the test object and not to a Rig, since InitLog() gets
    // the clock's address once for all tests.
    QTemporaryDir logFolder_;
    FakeClock logClock_;

    // Fits the Plain listener as it stands: no TLS, and the login that listener requires. Tests
    // change the fields they are about.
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
    // Returns everything logged so far, including lines from earlier tests. An unreadable file
    // gives an empty string, which a check for absent text would pass.
    QString log() const {
        QFile file(LogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        InitLog({QStringLiteral("[1] "), logFolder_.filePath(QStringLiteral("Ventaro.log")),
                 &logClock_});
        // If this fails, Qt Test skips the test functions and prints the reason start() left.
        QVERIFY2(server_.start(), qPrintable(server_.errorString()));
    }

    void aRequestDuringASendWaitsForIt() {
        server_.takeReceived();
        Rig rig;
        rig.job = job(server_.port(Listener::Plain));
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QVERIFY(rig.dispatch.EmailInCorso());
        // Accepted although the first send is still going, as the check above confirms. The two
        // outcomes and two messages below show that it was queued, neither dropped nor merged.
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, (QList<bool>{true, true}), 30000);
        QVERIFY(!rig.dispatch.EmailInCorso());
        QCOMPARE(server_.takeReceived().size(), 2);
        QVERIFY(log().contains(QStringLiteral("Sending email to anna@example.com [127.0.0.1:%1] "
                                              "t=36.2 r=48.0")
                                   .arg(rig.job->port)));
        QVERIFY(!log().contains(Password));
    }

    // The error as before, then when the e-mail goes out again and why;
    // until then it waits in the outbox, without the password.
    void aFailedSendShowsTheErrorAndItsRetry() {
        Rig rig;
        // Nothing listens on this port, so the connection itself fails, which is a failure worth
        // retrying.
        rig.job = job(FreeLoopbackPort());
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, QList<bool>{false}, 30000);
        QVERIFY(!rig.dispatch.EmailInCorso());
        QVERIFY(rig.status.size() >= 3);
        // The last three lines are an empty one, the error and the retry notice. mid(8) cuts the
        // eight characters of "ERRORE: ", so the notice is "retry 1 in 30 s: " followed by the
        // bare reason.
        QCOMPARE(rig.status[rig.status.size() - 3], QString());
        const QString error = rig.status[rig.status.size() - 2];
        QVERIFY(error.startsWith(QStringLiteral("ERRORE: Failed to connect")));
        QCOMPARE(rig.status.last(), "retry 1 in 30 s: " + error.mid(8));
        QVERIFY(!log().contains(QStringLiteral("ERRORE: ")));
        QVERIFY(log().contains("Outbox: email retry 1 in 30 s: " + error.mid(8)));
        QVERIFY(rig.dispatch.pending().waiting());
        QFile kept(rig.outboxFile());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray bytes = kept.readAll();
        QVERIFY(bytes.contains("anna@example.com"));
        QVERIFY(!bytes.contains(Password.toUtf8()));
    }

    // The server comes back: the e-mail composed at the alarm arrives once,
    // with its own subject, through the settings in force now.
    void theWaitingE_mailArrivesOnceTheServerIsBack() {
        server_.takeReceived();
        Rig rig;
        rig.dispatch.pending().setPauses([](int) { return std::chrono::milliseconds(20); });
        rig.job = job(FreeLoopbackPort());
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        // Two failures mean that at least one retry has also failed before the server becomes
        // reachable.
        QTRY_VERIFY_WITH_TIMEOUT(rig.outcomes.size() >= 2, 30000);
        rig.job = job(server_.port(Listener::Plain));
        // The retry must take the port from this job but keep the stored message, so "Allarme" has
        // to arrive and not this subject.
        rig.job->subject = QStringLiteral("composed later");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.dispatch.pending().waiting(), 30000);
        QCOMPARE(rig.outcomes.last(), true);
        QCOMPARE(rig.outcomes.count(true), 1);
        const QList<ReceivedMail> received = server_.takeReceived();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().subject, QStringLiteral("Allarme"));
        QVERIFY(!QFile::exists(rig.outboxFile()));
        QVERIFY(log().contains(QStringLiteral("Sending waiting email to anna@example.com")));
    }

    // Three alarms while the server is away end in one e-mail, the newest.
    void anOutageEndsInTheNewestE_mailOnly() {
        server_.takeReceived();
        Rig rig;
        rig.dispatch.pending().setPauses([](int) { return std::chrono::milliseconds(300); });
        rig.job = job(FreeLoopbackPort());
        // All three are requested before the test waits for any result, so the newer ones come in
        // while the first is unfinished.
        for (const char* subject : {"first", "second", "third"}) {
            rig.job->subject = QString::fromLatin1(subject);
            QVERIFY(rig.dispatch.AvviaInvioEmail());
        }
        // At least three, because a retry may add a failure of its own. Only then does the job
        // point to a working server.
        QTRY_VERIFY_WITH_TIMEOUT(rig.outcomes.size() >= 3, 30000);
        rig.job = job(server_.port(Listener::Plain));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.dispatch.pending().waiting(), 30000);
        const QList<ReceivedMail> received = server_.takeReceived();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().subject, QStringLiteral("third"));
    }

    // A refusal that waiting will not change is shown and not tried again.
    void aRefusedLoginIsNotRetried() {
        Rig rig;
        // With a pause of 1 ms a wrongly scheduled retry would run almost at once; the spy below
        // catches the scheduling itself.
        rig.dispatch.pending().setPauses([](int) { return std::chrono::milliseconds(1); });
        rig.job = job(server_.port(Listener::Plain));
        rig.job->password = QStringLiteral("sbagliata");
        QSignalSpy scheduled(&rig.dispatch.pending(), &PendingDelivery::retryScheduled);
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, QList<bool>{false}, 30000);
        // 535 is the SMTP reply for failed authentication. The error is the last line here, as no
        // retry notice follows it.
        QVERIFY2(rig.status.last().startsWith(QStringLiteral("ERRORE: ")) &&
                     rig.status.last().contains(QStringLiteral("535")),
                 qPrintable(rig.status.last()));
        QVERIFY(!rig.dispatch.pending().waiting());
        QVERIFY(!QFile::exists(rig.outboxFile()));
        QCOMPARE(scheduled.size(), 0);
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
        // The system completes connections to a listening socket by itself. The test never reads
        // or answers, so the client waits until its own time-out.
        QTcpServer silentServer;
        QVERIFY(silentServer.listen(QHostAddress::LocalHost));
        server_.takeReceived();
        Rig rig;
        // An hour keeps the retry out of this test, which compares the outcomes exactly.
        rig.dispatch.pending().setPauses([](int) { return std::chrono::hours(1); });
        rig.job = job(silent ? silentServer.serverPort() : server_.port(Listener::DropData));
        rig.job->timeoutSeconds = 1;
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, QList<bool>{false}, 30000);
        // Second to last, since the retry notice follows; a size above 8 means there is a reason
        // after the prefix.
        const QString error = rig.status[rig.status.size() - 2];
        QVERIFY2(error.startsWith(QStringLiteral("ERRORE: ")) && error.size() > 8,
                 qPrintable(error));
        QVERIFY(rig.dispatch.pending().waiting());
        QVERIFY(server_.takeReceived().isEmpty());

        rig.job = job(server_.port(Listener::Plain));
        QVERIFY(rig.dispatch.AvviaInvioEmail());
        QTRY_COMPARE_WITH_TIMEOUT(rig.outcomes, (QList<bool>{false, true}), 30000);
        // Just the new e-mail: the failed one is not delivered along with it.
        QCOMPARE(server_.takeReceived().size(), 1);
    }

    void anE_mailThatCannotBePreparedIsNotSent() {
        Rig rig;
        // The Rig has no job. The refusal shows in the return value alone; no outcome is reported.
        QVERIFY(!rig.dispatch.AvviaInvioEmail());
        QVERIFY(!rig.dispatch.EmailInCorso());
        QVERIFY(rig.outcomes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_EmailDispatch)
#include "tst_EmailDispatch.moc"

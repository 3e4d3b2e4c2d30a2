/*
 * Sends e-mails through SendMail to an SMTP server running on the loopback address and compares
 * what arrives there with the job that was sent. A delivery test takes a valid job from job(),
 * changes the fields it is about, sends it, and then looks at the outcome, the status lines and
 * the server's takeReceived(). One server is started in initTestCase() and shared by the tests, so
 * init() empties its store before every test function and data row. Status lines and error texts
 * are searched for the login's secrets along the way. Further tests send a kept message again
 * through SendComposed and run a job on InviaEmailThread's own thread.
 */
#include "LoopbackPorts.h"
#include "monitor/alarms/mail/ComposedMailRecord.h"
#include "monitor/alarms/mail/InviaEmailThread.h"
#include "monitor/alarms/mail/MailJob.h"
#include "monitor/alarms/mail/MailLibraries.h"
#include "monitor/alarms/mail/SmtpSender.h"

#include "LocalSmtpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

using Listener = LocalSmtpServer::Listener;

namespace {

const QString User = QStringLiteral("ventaro");
// The letter à and the degree sign take two bytes each in UTF-8 and one in Latin-1, so a login
// that used another encoding than the expected one would send different Base64 text.
const QString Password = QStringLiteral("Pàss°word-42!");
const QString Subject = QStringLiteral("Allarme Temperatura/Umidità 31.5 °C");
// Characters outside ASCII, runs of blanks, an empty line and a closing line break: compared
// exactly on arrival, they show a loss in the transfer encoding at once.
const QString Body = QStringLiteral("Allarme Temperatura/Umidità\n\n"
                                    "Temperatura rilevata:    31.5 °C\n"
                                    "Umidità rilevata:        40.0 %\n\n"
                                    "Data e Ora: 14/03/26 13:48:20\n");
// The bare addresses, in the order in which the server must receive them, however the recipients
// were typed in the job.
const QStringList Two{QStringLiteral("anna@example.com"), QStringLiteral("bruno@example.org")};

// One attempt: its outcome and the status lines in the order they came.
struct Send {
    MailOutcome outcome;
    QStringList lines;
};

// The callback holds a reference to a local variable, so this works because SendMail reports its
// lines before it returns; a sender that went on in the background could not be tested this way.
Send Sent(const MailJob& job) {
    Send send;
    send.outcome = SendMail(job, [&send](const QString& line) { send.lines.append(line); });
    return send;
}

// What the status lines and error texts must never carry.
QStringList Secrets() {
    // AUTH LOGIN sends user name and password as Base64, which anyone can decode, so the encoded
    // forms count as secrets beside the plain password. The plain user name is not in the list: a
    // line that shows it passes.
    return {Password, QString::fromLatin1(Password.toUtf8().toBase64()),
            QString::fromLatin1(User.toUtf8().toBase64())};
}

// Looks for a secret anywhere inside a text, with upper and lower case told apart as Base64
// requires. An empty list carries none.
bool CarriesSecret(const QStringList& texts) {
    for (const QString& text : texts) {
        for (const QString& secret : Secrets()) {
            if (text.contains(secret))
                return true;
        }
    }
    return false;
}

} // namespace

// Makes the enums usable as test data columns, which are stored by meta type. The macro
// specialises a global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TlsMode)
Q_DECLARE_METATYPE(Listener)

class TestSmtpDelivery : public QObject {
    Q_OBJECT

    LocalSmtpServer server_{User, Password};

    // A job that is complete and valid for the given listener. Mode and listener are chosen
    // separately, so a row can pair a mode with a listener that does not match it. Call it after
    // initTestCase() has started the server, as the port is asked of the server here.
    MailJob job(TlsMode tls, Listener listener) const {
        MailJob job;
        job.host = QStringLiteral("127.0.0.1");
        job.port = server_.port(listener);
        job.user = User;
        job.password = Password;
        job.recipients = Two.join(u',');
        job.sender = QStringLiteral("allarmi@example.com");
        job.subject = Subject;
        job.body = Body;
        job.tls = tls;
        job.authLogin = true;
        // The server's certificate is checked against this CA file. One row of failure() clears
        // the path and expects a certificate error from the same listener.
        job.caFile = server_.caFile();
        return job;
    }

private slots:
    // The libraries are initialised once, before the first send and before worker() brings in a
    // second thread. If the server does not start, the failed check here keeps QTest from running
    // the tests.
    void initTestCase() {
        InitMailLibraries();
        QVERIFY2(server_.start(), qPrintable(server_.errorString()));
    }

    // Throws away what an earlier test or row left behind, so that "one mail received" and
    // "nothing received" speak of the present row.
    void init() { server_.takeReceived(); }

    // The recipients are typed differently in every row but must always come down to the two
    // addresses in Two. The column tlsLine holds the status line expected about TLS, or nothing
    // when there is none to look for.
    void delivery_data() {
        QTest::addColumn<TlsMode>("tls");
        QTest::addColumn<Listener>("listener");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("mailFrom");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("tlsLine");

        QTest::newRow("Default, STARTTLS offered")
            << TlsMode::Default << Listener::StartTls << "127.0.0.1"
            << "anna@example.com, Bruno Bianchi <bruno@example.org>"
            << "Allarmi Ventaro <allarmi@example.com>"
            << "allarmi@example.com" << true << "Starting TLS.";
        // The semicolon inside the quoted name does not separate and the text in parentheses is
        // dropped, so this gives two recipients and not three. TLS is there from the first byte,
        // hence no line about starting it.
        QTest::newRow("Abilitato, implicit TLS, by name")
            << TlsMode::Abilitato << Listener::Implicit << "localhost"
            << R"("Rossi; Anna" <anna@example.com>; bruno@example.org (ufficio))"
            << "allarmi@example.com"
            << "allarmi@example.com" << true << QString();
        // Without a sender address the envelope carries the empty reverse path, which the server
        // records as <>.
        QTest::newRow("Disabilitato, empty sender")
            << TlsMode::Disabilitato << Listener::Plain << "127.0.0.1"
            << "anna@example.com;bruno@example.org"
            << ""
            << "<>" << false << QString();
        // The blank entry between the two semicolons is skipped. Default goes on in clear when
        // STARTTLS is missing, but has to say so.
        QTest::newRow("Default, STARTTLS not offered")
            << TlsMode::Default << Listener::Plain << "127.0.0.1"
            << "anna@example.com ; ; bruno@example.org"
            << "allarmi@example.com"
            << "allarmi@example.com" << false
            << "The server does not offer STARTTLS: going on without TLS.";
    }

    void delivery() {
        QFETCH(TlsMode, tls);
        QFETCH(Listener, listener);
        QFETCH(QString, tlsLine);
        MailJob sent = job(tls, listener);
        QFETCH(QString, host);
        sent.host = host;
        QFETCH(QString, recipients);
        sent.recipients = recipients;
        QFETCH(QString, sender);
        sent.sender = sender;

        const Send send = Sent(sent);
        QVERIFY2(send.outcome.ok, qPrintable(send.outcome.error));
        const QList<ReceivedMail> received = server_.takeReceived();
        QCOMPARE(received.size(), 1);
        const ReceivedMail& mail = received.first();
        QTEST(mail.mailFrom, "mailFrom");
        // The lists are compared in order, so swapped or repeated recipients fail as well.
        QCOMPARE(mail.rcptTos, Two);
        QTEST(mail.tls, "encrypted");
        QCOMPARE(mail.user, User);
        QCOMPARE(mail.mechanism, QStringLiteral("LOGIN"));
        QCOMPARE(mail.subject, Subject);
        QCOMPARE(mail.body, Body);
        QCOMPARE(mail.contentType, QStringLiteral("text/plain"));
        QCOMPARE(mail.charset, QStringLiteral("utf-8"));

        // Checked in both directions: the line must be there when the row expects it and absent
        // otherwise. The implicit TLS row is encrypted and still must not report a start of TLS.
        QCOMPARE(send.lines.contains(QStringLiteral("Starting TLS.")), tlsLine == "Starting TLS.");
        if (!tlsLine.isEmpty())
            QVERIFY(send.lines.contains(tlsLine));
        QCOMPARE(send.lines.last(), QStringLiteral("Disconnected."));
        QVERIFY(!CarriesSecret(send.lines));
    }

    void headersAsReceived() {
        MailJob sent = job(TlsMode::Disabilitato, Listener::Plain);
        sent.sender = QStringLiteral("Allarmi Ventaro <allarmi@example.com>");
        // A line break in the subject could end the header and begin a new one. CR and LF each
        // become one blank, so "°C\r\nBcc:" arrives as "°C", two blanks and "Bcc:", all still
        // within the subject.
        sent.subject = QStringLiteral("Temperatura °C\r\nBcc: spia@example.net");
        QVERIFY(Sent(sent).outcome.ok);
        // value(0) gives an empty mail when nothing arrived, so the comparisons below fail instead
        // of reading past the end of the list.
        const ReceivedMail mail = server_.takeReceived().value(0);
        QCOMPARE(mail.subject, QStringLiteral("Temperatura °C  Bcc: spia@example.net"));
        QCOMPARE(mail.from, QStringLiteral("Allarmi Ventaro <allarmi@example.com>"));
        QCOMPARE(mail.to, QStringLiteral("anna@example.com, bruno@example.org"));
        QVERIFY(!mail.date.isEmpty());
        QVERIFY(mail.messageId.endsWith(QStringLiteral("@example.com>")));
        QCOMPARE(mail.transferEncoding, QStringLiteral("quoted-printable"));
        // Header names do not depend on case, so neither does the search. Together with the
        // unchanged recipients below it shows that the address in the subject got no copy.
        QVERIFY(!mail.headerNames.contains(QStringLiteral("Bcc"), Qt::CaseInsensitive));
        QCOMPARE(mail.rcptTos, Two);
    }

    void withoutLogin_data() {
        QTest::addColumn<Listener>("listener");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("authLogin");
        QTest::addColumn<QString>("line");
        // A login is asked for, but without a user name none is attempted and the mail still goes
        // out.
        QTest::newRow("Login with an empty user name") << Listener::Open << "" << true << "";
        QTest::newRow("Nessuna") << Listener::Open << User << false << "";
        QTest::newRow("server lists no AUTH") << Listener::NoAuth << User << true << "";
        // The one row with a line of its own: the server does offer a login, just not the kind
        // this sender can use, and the user is told why none took place.
        QTest::newRow("server lists AUTH without LOGIN")
            << Listener::NoLogin << User << true
            << "The server does not offer AUTH LOGIN: sending without a login.";
    }

    void withoutLogin() {
        QFETCH(Listener, listener);
        QFETCH(QString, line);
        MailJob sent = job(TlsMode::Disabilitato, listener);
        QFETCH(QString, user);
        sent.user = user;
        QFETCH(bool, authLogin);
        sent.authLogin = authLogin;

        const Send send = Sent(sent);
        QVERIFY2(send.outcome.ok, qPrintable(send.outcome.error));
        const QList<ReceivedMail> received = server_.takeReceived();
        QCOMPARE(received.size(), 1);
        // The user name the server saw at login; empty means that no login took place. The job
        // still holds a password in these rows, so the search for secrets below has something to
        // find.
        QCOMPARE(received.first().user, QString());
        QCOMPARE(received.first().rcptTos, Two);
        QVERIFY(!send.lines.contains(QStringLiteral("Authenticating (AUTH LOGIN).")));
        if (!line.isEmpty())
            QVERIFY(send.lines.contains(line));
        QVERIFY(!CarriesSecret(send.lines));
    }

    // Whether a failure may pass decides whether the e-mail is sent again.
    void failure_data() {
        QTest::addColumn<TlsMode>("tls");
        QTest::addColumn<Listener>("listener");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("mayPass");

        // A 5xx reply is final in SMTP: the same mail with the same login would be turned down
        // again, so mayPass is false.
        QTest::newRow("wrong password")
            << TlsMode::Disabilitato << Listener::Plain << "password"
            << "(server reply: 535 5.7.8 Authentication credentials invalid)" << false;
        QTest::newRow("login required, Nessuna chosen")
            << TlsMode::Disabilitato << Listener::Plain << "no login"
            << "(server reply: 530 5.7.0 Authentication required)" << false;
        // This listener offers STARTTLS, yet the mode keeps the sender from using it. The server
        // then answers 530 because no login came before the mail.
        QTest::newRow("Disabilitato never starts TLS")
            << TlsMode::Disabilitato << Listener::StartTls << ""
            << "(server reply: 530 5.7.0 Authentication required)" << false;
        // Nobody listens now, but the server may be back later, so this failure may pass.
        QTest::newRow("refused connection")
            << TlsMode::Disabilitato << Listener::Plain << "closed port"
            << "Failed to connect" << true;
        // A 4xx reply is temporary by the SMTP standard, in contrast to the 5xx rows above.
        QTest::newRow("queue full") << TlsMode::Disabilitato << Listener::Busy << ""
                                    << "(server reply: 451 4.3.0 Mail queue full" << true;
        QTest::newRow("untrusted certificate, implicit TLS")
            << TlsMode::Abilitato << Listener::Implicit << "unrelated CA"
            << "certificate" << false;
        // Default accepts a server without STARTTLS, but a bad certificate after STARTTLS ends the
        // attempt: there is no way back to sending in clear.
        QTest::newRow("untrusted certificate, STARTTLS")
            << TlsMode::Default << Listener::StartTls << "unrelated CA"
            << "certificate" << false;
        QTest::newRow("test CA unknown to the system")
            << TlsMode::Abilitato << Listener::Implicit << "system roots"
            << "certificate" << false;
        QTest::newRow("no recipient") << TlsMode::Disabilitato << Listener::Plain << "no recipient"
                                      << "No recipient address" << false;
        QTest::newRow("port out of range") << TlsMode::Disabilitato << Listener::Plain << "port 0"
                                           << "Invalid port number: 0" << false;
        QTest::newRow("server name with a path")
            << TlsMode::Disabilitato << Listener::Plain << "host with path"
            << "Invalid SMTP server name: 127.0.0.1/x" << false;
        // The host is a single blank here, which counts as no name at all.
        QTest::newRow("empty server name") << TlsMode::Disabilitato << Listener::Plain << "no host"
                                           << "No SMTP server given" << false;
    }

    void failure() {
        QFETCH(TlsMode, tls);
        QFETCH(Listener, listener);
        QFETCH(QString, change);
        MailJob sent = job(tls, listener);
        // Each entry changes the job when it is called, through a reference to sent, and the row's
        // text picks the one to call. An empty or unknown text leaves the job as built, so the
        // spelling here and in failure_data() must agree.
        const QHash<QString, std::function<void()>> changes{
            {"password", [&] { sent.password = QStringLiteral("sbagliata"); }},
            {"no login", [&] { sent.authLogin = false; }},
            {"closed port", [&] { sent.port = FreeLoopbackPort(); }},
            {"unrelated CA", [&] { sent.caFile = server_.unrelatedCaFile(); }},
            {"system roots", [&] { sent.caFile.clear(); }},
            {"no recipient", [&] { sent.recipients = QStringLiteral(" ; "); }},
            {"port 0", [&] { sent.port = 0; }},
            {"host with path", [&] { sent.host = QStringLiteral("127.0.0.1/x"); }},
            {"no host", [&] { sent.host = QStringLiteral(" "); }},
        };
        if (changes.contains(change))
            changes.value(change)();

        const Send send = Sent(sent);
        QVERIFY(!send.outcome.ok);
        QFETCH(QString, error);
        QVERIFY2(send.outcome.error.contains(error), qPrintable(send.outcome.error));
        QFETCH(bool, mayPass);
        QCOMPARE(send.outcome.mayPass, mayPass);
        QVERIFY(server_.takeReceived().isEmpty());
        // The error text is added to the status lines, so one search covers both.
        QVERIFY(!CarriesSecret(send.lines + QStringList{send.outcome.error}));
    }

    // Sent again, a message is the one composed the first time, to the
    // recipients of that time, through the server and login in force now;
    // the outbox keeps it without the login.
    void resentAsComposed() {
        MailJob first = job(TlsMode::Disabilitato, Listener::Plain);
        // With nobody listening the first attempt fails before any of the message is sent, and the
        // outcome has to hand the composed mail back.
        first.port = FreeLoopbackPort();
        const Send failed = Sent(first);
        QVERIFY(failed.outcome.mayPass && failed.outcome.mail);
        // The mail goes through its JSON record and back, so what is sent below is what an outbox
        // would have read. The check above comes first because the mail is dereferenced here.
        const std::optional<ComposedMail> kept = ComposedMailFrom(RecordOf(*failed.outcome.mail));
        QVERIFY(kept);
        QVERIFY(!QJsonDocument(RecordOf(*kept)).toJson().contains(Password.toUtf8()));

        // Listener, TLS mode and port differ from the first attempt and must be followed; the new
        // recipients and subject must have no effect.
        MailJob now = job(TlsMode::Default, Listener::StartTls);
        now.recipients = QStringLiteral("someone.else@example.net");
        now.subject = QStringLiteral("a later subject");
        const MailOutcome again = SendComposed(now, *kept, {});
        QVERIFY2(again.ok, qPrintable(again.error));
        const QList<ReceivedMail> received = server_.takeReceived();
        QCOMPARE(received.size(), 1);
        // Compared byte for byte, headers included: a message composed anew would not do, even
        // with the same subject and body.
        QCOMPARE(received.first().raw, failed.outcome.mail->message);
        QCOMPARE(received.first().rcptTos, Two);
        QCOMPARE(received.first().subject, Subject);
        QVERIFY(received.first().tls);
    }

    // Every row spoils one field of a record that is otherwise good, and the whole record has to
    // be refused.
    void aKeptRecordIsCheckedBeforeUse_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        // Written into the SMTP dialogue, this address would end its own command and add a second
        // RCPT TO.
        QTest::newRow("recipient with a line break")
            << "envelope_recipients" << QJsonValue(QJsonArray{"a@example.com\r\nRCPT TO:<b@x>"});
        QTest::newRow("no recipient") << "envelope_recipients" << QJsonValue(QJsonArray{});
        QTest::newRow("message not Base64") << "message" << QJsonValue("*not base64*");
        QTest::newRow("no message") << "message" << QJsonValue("");
        QTest::newRow("sender with a line break") << "envelope_sender" << QJsonValue("a@b\nQUIT");
    }
    void aKeptRecordIsCheckedBeforeUse() {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        ComposedMail mail{"ventaro@example.com", {"anna@example.com"}, "Subject: x\r\n\r\nbody"};
        QJsonObject record = RecordOf(mail);
        // The untouched record must be accepted first; otherwise the refusal below could have
        // another cause than the spoiled field.
        QVERIFY(ComposedMailFrom(record));
        // insert() replaces the value under an existing key, so the field names in the rows must
        // be those that RecordOf() writes.
        record.insert(field, value);
        QVERIFY(!ComposedMailFrom(record));
    }

    // A server that takes the connection and never greets.
    void silentServer() {
        // The system completes connections to a listening socket even while no event loop runs
        // here. Connecting therefore succeeds and the sender is left waiting for a greeting.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        MailJob sent = job(TlsMode::Default, Listener::Plain);
        sent.port = silent.serverPort();
        // One second keeps the test short; the wait lasts until this limit runs out.
        sent.timeoutSeconds = 1;
        const Send send = Sent(sent);
        QVERIFY(!send.outcome.ok);
        QVERIFY2(send.outcome.error.contains(QStringLiteral("timeout")),
                 qPrintable(send.outcome.error));
        QVERIFY(send.outcome.mayPass);
    }

    void worker_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("delivered") << true;
        QTest::newRow("refused") << false;
    }

    void worker() {
        QFETCH(bool, reachable);
        MailJob sent = job(TlsMode::Default, Listener::StartTls);
        if (!reachable)
            sent.port = FreeLoopbackPort();
        QStringList events;
        bool offThread = false;
        // Nobody deletes the worker here. It has to delete itself, and the QPointer turning null
        // is how the test learns of it.
        QPointer<InviaEmailThread> worker = new InviaEmailThread(sent);
        // The worker must have its own copy of the job: the mail that arrives below has to carry
        // the first subject.
        sent.subject = QStringLiteral("changed after the start");
        // With this object as context, signals sent from the worker's thread are queued and the
        // lambdas run in the test's thread. That is why events needs no lock, and offThread
        // records any call that came from elsewhere.
        connect(worker, &InviaEmailThread::statusLine, this, [&](const QString& line) {
            offThread = offThread || QThread::currentThread() != thread();
            events.append(line);
        });
        connect(worker, &InviaEmailThread::finished, this, [&](const MailOutcome& outcome) {
            offThread = offThread || QThread::currentThread() != thread();
            events.append(outcome.ok ? QStringLiteral("finished: ok")
                                     : "finished: " + outcome.error);
        });
        // Started after both connections are made, so that no early line is missed.
        worker->start();

        // A generous limit: the machine may be busy; the wait ends as soon as
        // the worker is gone.
        QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 30000);
        QVERIFY(!offThread);
        // The checks below read the last entry and the one before it, so the list must be long
        // enough.
        QVERIFY(events.size() > 2);
        QCOMPARE(events.filter(QStringLiteral("finished: ")).size(), 1);
        QVERIFY(events.last().startsWith(QStringLiteral("finished: ")));
        QCOMPARE(events.first(), QStringLiteral("Resolving 127.0.0.1."));
        QCOMPARE(events.last() == QStringLiteral("finished: ok"), reachable);
        // After a delivery the goodbye comes right before the end. A refused connection was never
        // open, so there the line must be missing from this place.
        QCOMPARE(events.at(events.size() - 2) == QStringLiteral("Disconnected."), reachable);
        const QList<ReceivedMail> received = server_.takeReceived();
        QCOMPARE(received.size(), reachable ? 1 : 0);
        if (reachable)
            QCOMPARE(received.first().subject, Subject);
        QVERIFY(!CarriesSecret(events));
    }
};

// The tests need an event loop but no display. The .moc file is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSmtpDelivery)
#include "tst_SmtpDelivery.moc"

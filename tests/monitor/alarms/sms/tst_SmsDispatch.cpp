/*
 * Clicks the send and credit buttons of an SmsDispatch wired to a local HTTP server, then checks
 * the request target, the reply box, the prompts, the log lines and the outbox file. init()
 * rebuilds server, widgets and dispatcher before each test, so a test only changes the fields, the
 * server's answer or base_ before it clicks. Requests end through the event loop, so most tests
 * click through sentTarget(), which waits for replyShown, or watch the signals with spies of their
 * own. Log and outbox are files that outlive a test: init() deletes them, and cleanup() searches
 * the log for passwords.
 */
#include "LoopbackPorts.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/sms/SmsDispatch.h"

#include "FakeClock.h"
#include "FakePrompts.h"
#include "LocalHttpServer.h"
#include "LogMessages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <memory>

namespace {

// These three texts go into the dispatcher through SmsTexts and are compared with what the prompts
// then show, so the tests check which message was picked, not its wording.
const QString NoValidPassword = QStringLiteral("Inserire nome utente e password");
const QString NoValidNumber =
    QStringLiteral("Inserire un numero di telefono valido (nel formato 39YYYXXXXXXX)");
const QString NoValidMittente = QStringLiteral(
    "Inserire un valore numerico di max 14 caratteri, o un valore alfanumerico di max 11 "
    "caratteri");
// The "&" is deliberate: it has to arrive as %26, because a bare one would end the password value
// in the query. Changing this password means changing the targets that spell out Pw-segreta%269.
const QString Password = QStringLiteral("Pw-segreta&9");
// The password typed in after an SMS failed.
const QString NewPassword = QStringLiteral("Nuova-Pw=1");

using namespace std::chrono_literals;

QStringList Logged() {
    return LogMessages(LogFilePath());
}

// Built from the same Outbox::inDataFolder() that init() hands to the dispatcher, so both sides
// look at one file.
QString OutboxFile() {
    return Outbox::inDataFolder().fileOf(QStringLiteral("sms"));
}

// A file that cannot be opened reads as empty. cleanup() depends on that, since a test that logs
// nothing may leave no log file after init() removed it.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Credit requests and other paths are left out, so a handler can tell which SMS attempt it is
// serving even when a credit request comes in between.
qsizetype SendsIn(const QList<LocalHttpServer::Request>& requests) {
    return std::count_if(requests.cbegin(), requests.cend(),
                         [](const auto& request) { return request.path == "/api/sendsms/plain"; });
}

} // namespace

class TestSmsDispatch : public QObject {
    Q_OBJECT

    FakeClock clock_;
    // Handed to the dispatcher in init() and cleared there, not rebuilt, so the messages found in
    // it belong to the current test.
    FakePrompts prompts_;
    std::unique_ptr<LocalHttpServer> server_;
    // The dispatcher gets a function returning this member instead of a copy. A test can therefore
    // point it at another gateway after init(), as long as it does so before the click.
    QString base_;
    std::unique_ptr<QWidget> page_;
    // Plain pointers to children of page_. They dangle once page_ is reset, until the next init()
    // fills them again.
    SmsWidgets w_;
    std::unique_ptr<SmsDispatch> sms_;

    // The three arguments are inserted as they are, so callers pass them already percent-encoded.
    // User and password are fixed to what init() puts in the fields.
    QByteArray sendTarget(const QByteArray& number, const QByteArray& text,
                          const QByteArray& sender) {
        return "/api/sendsms/plain?user=mario&password=Pw-segreta%269&GSM=" + number +
               "&SMSText=" + text + "&sender=" + sender;
    }

    // The request that reached the server, once the box shows how it ended.
    QByteArray sentTarget(void (SmsDispatch::*click)()) {
        // The spy has to exist before the click. wait() reports only emissions that come after it
        // starts, so this helper suits requests that go over the network. An address refused
        // inside the click would run into the 10 second limit, and tests for that case use their
        // own spy.
        QSignalSpy shown(sms_.get(), &SmsDispatch::replyShown);
        (sms_.get()->*click)();
        if (!shown.wait(10000) || server_->requests().isEmpty())
            return {};
        // The latest request, which after a redirect is the followed one and not the one clicked
        // for.
        return server_->requests().last().target;
    }

    // Nothing went out: a credit request sent afterwards is the first the
    // server sees.
    bool nothingSent() {
        // Waiting for a request known to arrive avoids a fixed pause. If an SMS had gone out as
        // well, the count would be 2; if it alone had arrived, the path would differ.
        sentTarget(&SmsDispatch::btnCreditoSMSClick);
        return server_->requests().size() == 1 &&
               server_->requests().first().path == "/api/command";
    }

private slots:
    void initTestCase() {
        InitLog({QStringLiteral("[57523] "), QStringLiteral("fallback.log"), &clock_});
    }

    void init() {
        // Removed before the dispatcher is built, so it cannot meet an SMS left by an earlier
        // test. A leftover log would also break the tests that compare Logged() as a whole.
        QFile::remove(LogFilePath());
        QFile::remove(OutboxFile());
        prompts_.clear();
        server_ = std::make_unique<LocalHttpServer>();
        QVERIFY(server_->listen());
        base_ = server_->baseUrl();

        // Parent of the widgets below, which are deleted with it.
        page_ = std::make_unique<QWidget>();
        w_.lblUserSMS = new QLineEdit(QStringLiteral("mario"), page_.get());
        w_.lblPasswordSMS = new QLineEdit(Password, page_.get());
        w_.edtDestSMS = new QLineEdit(QStringLiteral("393331234567"), page_.get());
        w_.edtMittenteSMS = new QLineEdit(QStringLiteral("Allarme"), page_.get());
        w_.TestoSMS = new QPlainTextEdit(QStringLiteral("Temperatura: $temp$°C"), page_.get());
        w_.WebBrowser1 = new QTextBrowser(page_.get());
        w_.WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));

        const auto texts = [] {
            return SmsTexts{QStringLiteral("Attenzione"), NoValidPassword, NoValidNumber,
                            NoValidMittente};
        };
        // Replaces only $temp$, with a fixed reading. The default text "Temperatura: $temp$°C"
        // becomes "Temperatura: 25.3°C" and is expected in the target as
        // Temperatura%3A%2025.3%C2%B0C. The text is taken by value because replace() changes it in
        // place.
        const auto placeholders = [](QString text) {
            return text.replace(QStringLiteral("$temp$"), QStringLiteral("25.3"),
                                Qt::CaseInsensitive);
        };
        sms_ = std::make_unique<SmsDispatch>(
            w_, prompts_, texts, placeholders, [this] { return base_; }, Outbox::inDataFolder(),
            clock_);
    }

    void cleanup() {
        // The dispatcher goes first, while the widgets and the server it works with still exist.
        sms_.reset();
        page_.reset();
        server_.reset();
        // Runs after each test, so every path taken above, failures and retries included, is also
        // checked for passwords in the log.
        for (const QString& password : {Password, NewPassword})
            QVERIFY(!Contents(LogFilePath()).contains(password.toUtf8()));
    }

    void sendCarriesTheValues_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("numberShown");
        QTest::addColumn<QByteArray>("target");

        const QString number = QStringLiteral("393331234567");
        const QString text = QStringLiteral("Temperatura: $temp$°C");
        const QString sender = QStringLiteral("Allarme");
        // The degree sign takes two bytes in UTF-8, hence %C2%B0.
        QTest::newRow("placeholder and degree sign")
            << number << text << sender << number
            << sendTarget("393331234567", "Temperatura%3A%2025.3%C2%B0C", "Allarme");
        QTest::newRow("key delimiters in the text")
            << number << QStringLiteral("a&b=c+d,e") << sender << number
            << sendTarget("393331234567", "a%26b%3Dc%2Bd%2Ce", "Allarme");
        // A single line feed in the field goes out as carriage return plus line feed, %0D%0A.
        QTest::newRow("two lines")
            << number << QStringLiteral("Riga 1\nRiga 2") << sender << number
            << sendTarget("393331234567", "Riga%201%0D%0ARiga%202", "Allarme");
        // With a plus in front, the later plus is dropped too, and the field itself is rewritten
        // to the cleaned number that was sent.
        QTest::newRow("international form")
            << QStringLiteral("+39+3331234567") << QStringLiteral("x") << sender << number
            << sendTarget("393331234567", "x", "Allarme");
        // An empty number is not refused: the request goes out with an empty GSM value.
        QTest::newRow("empty number") << QString() << QStringLiteral("x") << sender << QString()
                                      << sendTarget("", "x", "Allarme");
        // 14 digits is the longest numeric sender accepted; refusedBeforeSending() tries 15.
        QTest::newRow("numeric sender of 14 digits")
            << number << QStringLiteral("x") << QStringLiteral("39333123456789") << number
            << sendTarget("393331234567", "x", "39333123456789");
        QTest::newRow("empty sender") << number << QStringLiteral("x") << QString() << number
                                      << sendTarget("393331234567", "x", "");
    }

    void sendCarriesTheValues() {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QString, sender);
        w_.edtDestSMS->setText(number);
        w_.TestoSMS->setPlainText(text);
        w_.edtMittenteSMS->setText(sender);

        // QTEST compares with the column of that name in the current row, so "target" and
        // "numberShown" must match the names given in the data method.
        QTEST(sentTarget(&SmsDispatch::InviaSMSClick), "target");
        QTEST(w_.edtDestSMS->text(), "numberShown");
        QVERIFY(prompts_.shown().isEmpty());
        QFETCH(QString, numberShown);
        // Comparing the whole list also shows that nothing else was logged. For an empty number
        // the line ends right after "to ".
        QCOMPARE(Logged(), QStringList{QStringLiteral("Sending SMS to ") + numberShown});
        QCOMPARE(server_->requests().last().method, QByteArray("GET"));
        // The values travel in the address alone.
        QVERIFY(server_->requests().last().body.isEmpty());
    }

    void refusedBeforeSending_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logLine");

        const QString number = QStringLiteral("393331234567");
        const QString badNumber = QStringLiteral("SMS NoValidNumber");
        const QString badSender = QStringLiteral("SMS NoValidMittente");
        QTest::newRow("blanks in the number")
            << QStringLiteral("39 333 1234567") << QStringLiteral("Allarme") << NoValidNumber
            << badNumber;
        // A plus is only stripped when the number starts with one, so this one stays and fails the
        // digits check.
        QTest::newRow("plus inside the number")
            << QStringLiteral("39+3331234567") << QStringLiteral("Allarme") << NoValidNumber
            << badNumber;
        // "AllarmeSala1" has 12 characters, one over the alphanumeric limit of 11.
        QTest::newRow("12 alphanumeric sender")
            << number << QStringLiteral("AllarmeSala1") << NoValidMittente << badSender;
        // One digit over the numeric limit of 14.
        QTest::newRow("15 digit sender")
            << number << QStringLiteral("393331234567890") << NoValidMittente << badSender;
    }

    void refusedBeforeSending() {
        QFETCH(QString, number);
        QFETCH(QString, sender);
        w_.edtDestSMS->setText(number);
        w_.edtMittenteSMS->setText(sender);

        // Called directly and not through sentTarget(), because a refusal ends inside the click
        // and there is no reply to wait for.
        sms_->InviaSMSClick();
        QFETCH(QString, message);
        QFETCH(QString, logLine);
        QCOMPARE(prompts_.texts(), QStringList{message});
        QCOMPARE(prompts_.shown().first().icon, Prompts::Icon::Warning);
        QCOMPARE(prompts_.shown().first().title, QStringLiteral("Attenzione"));
        QCOMPARE(Logged(), QStringList{logLine});
        // A refused number stays as typed so the user can correct it.
        QCOMPARE(w_.edtDestSMS->text(), number);
        // Comes last because it sends a credit request of its own.
        QVERIFY(nothingSent());
    }

    // Missing credentials warn but do not stop the request, unlike a bad number or sender. The
    // parameters stay in the address with empty values. The send request names the user "user",
    // the credit request "username".
    void missingCredentialsWarnAndStillSend_data() {
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QByteArray>("target");

        QTest::newRow("send") << false
                              << QByteArray("/api/sendsms/plain?user=&password=&GSM=393331234567"
                                            "&SMSText=Temperatura%3A%2025.3%C2%B0C"
                                            "&sender=Allarme");
        QTest::newRow("credit") << true
                                << QByteArray("/api/command?username=&password=&cmd=CREDITS");
    }

    void missingCredentialsWarnAndStillSend() {
        QFETCH(bool, credit);
        w_.lblUserSMS->clear();
        w_.lblPasswordSMS->clear();

        QTEST(sentTarget(credit ? &SmsDispatch::btnCreditoSMSClick : &SmsDispatch::InviaSMSClick),
              "target");
        QCOMPARE(prompts_.texts(), QStringList{NoValidPassword});
        // Only the first line is compared, since the send row goes on to log its "Sending SMS to"
        // line.
        QCOMPARE(Logged().first(), QStringLiteral("SMS NoValidPassword"));
    }

    // The user name is still filled in here, so one missing field is enough for the warning.
    void passwordAloneMissingWarns() {
        w_.lblPasswordSMS->clear();
        sentTarget(&SmsDispatch::btnCreditoSMSClick);
        QCOMPARE(prompts_.texts(), QStringList{NoValidPassword});
    }

    // The reply body goes to the box unchanged, and unlike a send, a credit request writes nothing
    // to the log.
    void creditRequest() {
        server_->setResponse({200, "OK", "text/plain", "Credito residuo: 12.50", {}});
        QCOMPARE(sentTarget(&SmsDispatch::btnCreditoSMSClick),
                 QByteArray("/api/command?username=mario&password=Pw-segreta%269&cmd=CREDITS"));
        QVERIFY(prompts_.shown().isEmpty());
        QVERIFY(Logged().isEmpty());
        QCOMPARE(w_.WebBrowser1->toPlainText(), QStringLiteral("Credito residuo: 12.50"));
    }

    void replyBox_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");

        QTest::newRow("plain text") << 200 << QByteArray("text/plain") << QByteArray("ID: 7781")
                                    << QStringLiteral("ID: 7781");
        // Tags are rendered and the script's source does not show up as text.
        QTest::newRow("web page") << 200 << QByteArray("text/html; charset=utf-8")
                                  << QByteArray("<html><body><b>Inviato</b> ID 7781"
                                                "<script>x()</script></body></html>")
                                  << QStringLiteral("Inviato ID 7781");
        // The content type decides: the same kind of markup sent as text/plain is shown literally.
        QTest::newRow("markup in plain text")
            << 200 << QByteArray("text/plain") << QByteArray("<b>ID</b>")
            << QStringLiteral("<b>ID</b>");
        // An error status gets a line of its own above the body, so the user sees both the code
        // and the gateway's explanation.
        QTest::newRow("server error")
            << 500 << QByteArray("text/plain") << QByteArray("gateway down")
            << QStringLiteral("HTTP 500 Internal Server Error\n"
                              "gateway down");
    }

    void replyBox() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // Enough for the rows above, which use only 200 and 500. Another status in the table would
        // need its own reason here.
        const QByteArray reason = status == 200 ? "OK" : "Internal Server Error";
        server_->setResponse({status, reason, contentType, body, {}});
        sentTarget(&SmsDispatch::InviaSMSClick);
        QTEST(w_.WebBrowser1->toPlainText().trimmed(), "shown");
    }

    void unreachableGatewayShownInTheBox() {
        // Nothing listens on this port, so the connection is refused. The new address counts
        // because base_ is read through the lambda given in init().
        base_ = QStringLiteral("http://127.0.0.1:%1/").arg(FreeLoopbackPort());
        QSignalSpy shown(sms_.get(), &SmsDispatch::replyShown);
        sms_->InviaSMSClick();
        QVERIFY(shown.wait(10000));
        QVERIFY2(
            w_.WebBrowser1->toPlainText().contains(QStringLiteral("refused"), Qt::CaseInsensitive),
            qPrintable(w_.WebBrowser1->toPlainText()));
        // No pauses are set here, so the log shows the dispatcher's own first pause of 30 s. The
        // test is over long before that retry falls due.
        QCOMPARE(Logged(), (QStringList{"Sending SMS to 393331234567",
                                        "Outbox: sms retry 1 in 30 s: Connection refused"}));
    }

    void noAnswerEndsAtTheTimeout() {
        // Returning std::nullopt leaves the request open without an answer, so only the transfer
        // timeout can end it.
        server_->setHandler([](const LocalHttpServer::Request&) { return std::nullopt; });
        sms_->setTransferTimeout(std::chrono::milliseconds(200));
        QSignalSpy shown(sms_.get(), &SmsDispatch::replyShown);
        sms_->InviaSMSClick();
        QVERIFY(shown.wait(10000));
        // The message is built from the timeout that was set: 200 ms reads as 0.2 seconds.
        QCOMPARE(w_.WebBrowser1->toPlainText(),
                 QStringLiteral("The SMS gateway did not answer within 0.2 seconds."));
    }

    void redirectIsFollowed() {
        // Any path but /moved is answered with a redirect there. The credit request therefore
        // makes two requests, and the box shows the second answer.
        server_->setHandler([](const LocalHttpServer::Request& request)
                                -> std::optional<LocalHttpServer::Response> {
            if (request.path == "/moved")
                return LocalHttpServer::Response{200, "OK", "text/plain", "moved here", {}};
            return LocalHttpServer::Response{
                302, "Found", "text/plain", QByteArray(), {{"Location", "/moved"}}};
        });
        sentTarget(&SmsDispatch::btnCreditoSMSClick);
        QCOMPARE(server_->requests().size(), 2);
        QCOMPARE(w_.WebBrowser1->toPlainText(), QStringLiteral("moved here"));
    }

    // The credit request is never answered; the SMS sent after it replaces it
    // in the box, and the abandoned request never shows up there.
    void newRequestReplacesTheOneLoading() {
        server_->setHandler([](const LocalHttpServer::Request& request)
                                -> std::optional<LocalHttpServer::Response> {
            if (request.path == "/api/command")
                return std::nullopt;
            return LocalHttpServer::Response{200, "OK", "text/plain", "ID: 1", {}};
        });
        QSignalSpy received(server_.get(), &LocalHttpServer::requestReceived);
        QSignalSpy shown(sms_.get(), &SmsDispatch::replyShown);
        sms_->btnCreditoSMSClick();
        // The credit request has to be at the server before the second click. Otherwise it might
        // be replaced before it was ever on its way, and the test would not cover an open request.
        QVERIFY(received.wait(10000));
        sms_->InviaSMSClick();
        QVERIFY(shown.wait(10000));
        QCOMPARE(w_.WebBrowser1->toPlainText(), QStringLiteral("ID: 1"));
        // Leaves the abandoned request another 300 ms to show up; the count of 1 below then
        // confirms that replyShown came once for two clicks.
        QVERIFY(!shown.wait(300));
        QCOMPARE(shown.size(), 1);
    }

    void longReplyIsCut() {
        // 1 MiB is sent and 65536 characters are kept. Each "x" is one byte and one character, so
        // the two sizes compare directly.
        server_->setResponse({200, "OK", "text/plain", QByteArray(1024 * 1024, 'x'), {}});
        sentTarget(&SmsDispatch::btnCreditoSMSClick);
        QCOMPARE(w_.WebBrowser1->toPlainText().size(), 64 * 1024);
    }

    // A reply page comes from outside: what it links to or embeds is neither
    // followed nor loaded, not even a local file.
    void replyPageIsInert() {
        // The image really exists and its address is absolute, so a null resource below means it
        // was not loaded, not that it could not be found.
        const QString image = QDir::current().absoluteFilePath(QStringLiteral("local.png"));
        QImage(4, 4, QImage::Format_RGB32).save(image);
        const QUrl imageUrl = QUrl::fromLocalFile(image);
        server_->setResponse(
            {200,
             "OK",
             "text/html",
             "<p><a href=\"/elsewhere\">link</a><img src=\"" + imageUrl.toEncoded() + "\"></p>",
             {}});
        sentTarget(&SmsDispatch::btnCreditoSMSClick);
        // Shows that the page did reach the box; without this the checks below would also pass on
        // an empty one.
        QVERIFY(w_.WebBrowser1->toHtml().contains(QStringLiteral("link")));
        QVERIFY(
            w_.WebBrowser1->document()->resource(QTextDocument::ImageResource, imageUrl).isNull());
        QVERIFY(!w_.WebBrowser1->openLinks());
        QVERIFY(!w_.WebBrowser1->openExternalLinks());
        // Just the credit request: the link to /elsewhere was not fetched.
        QCOMPARE(server_->requests().size(), 1);
    }

    // Whether the gateway took the SMS, and whether it waits in the outbox
    // for another attempt: only when the failure may pass by waiting.
    void everySmsEndsWithItsOutcome_data() {
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("retried");

        QTest::newRow("answered") << "http" << 200 << true << false;
        QTest::newRow("server error") << "http" << 500 << false << true;
        QTest::newRow("unavailable") << "http" << 503 << false << true;
        // Among the 4xx rows only 429 is retried, as waiting can cure it. 401 and 403 would fail
        // the same way again.
        QTest::newRow("too many requests") << "http" << 429 << false << true;
        QTest::newRow("login refused") << "http" << 401 << false << false;
        QTest::newRow("refused") << "http" << 403 << false << false;
        // Status 0 is a filler in this row and the next, since the server is not reached and its
        // answer not used.
        QTest::newRow("unreachable") << "closed" << 0 << false << true;
        QTest::newRow("not a web address") << "file" << 0 << false << false;
    }

    void everySmsEndsWithItsOutcome() {
        QFETCH(QString, gateway);
        QFETCH(int, status);
        QFETCH(bool, taken);
        QFETCH(bool, retried);
        server_->setResponse({status, "Reason", "text/plain", "ID: 7781", {}});
        if (gateway == u"closed")
            base_ = QStringLiteral("http://127.0.0.1:%1/").arg(FreeLoopbackPort());
        if (gateway == u"file")
            base_ = QStringLiteral("file:///etc/");
        // A pause of an hour keeps a scheduled retry from running during the test, so waiting()
        // and the outbox file can be checked at rest.
        sms_->pending().setPauses([](int) { return 1h; });
        QSignalSpy ended(sms_.get(), &SmsDispatch::smsEnded);
        QSignalSpy shown(sms_.get(), &SmsDispatch::replyShown);
        sms_->InviaSMSClick();
        // The "file" row emits replyShown inside the click, and wait() would then hang until its
        // limit. Hence the look at the spy first.
        QVERIFY(!shown.isEmpty() || shown.wait(10000));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toBool(), taken);
        QCOMPARE(sms_->pending().waiting(), retried);
        // The outbox file exists exactly when an SMS is waiting, in each of these rows.
        QCOMPARE(QFile::exists(OutboxFile()), retried);
        // One request for the "http" rows, none for "closed" and "file".
        QVERIFY(server_->requests().size() <= 1);
    }

    // The gateway takes the request and never answers, then comes back: the
    // SMS composed at the first attempt goes again, once, with the password
    // the dialog holds by then. No password waits with it in the outbox.
    void aSilentGatewayGetsTheSmsAgain() {
        server_->setHandler(
            [this](const LocalHttpServer::Request&) -> std::optional<LocalHttpServer::Response> {
                // The request being handled is already in the list, so a size of 1 means the first
                // attempt. It gets no answer and ends at the 200 ms timeout; the retry is
                // answered.
                if (server_->requests().size() == 1)
                    return std::nullopt;
                return LocalHttpServer::Response{200, "OK", "text/plain", "ID: 7781", {}};
            });
        sms_->setTransferTimeout(200ms);
        sms_->pending().setPauses([](int) { return 1ms; });
        QByteArray waiting;
        // The file is gone once the retry succeeds, so its contents are copied when the retry is
        // scheduled and examined at the end.
        connect(&sms_->pending(), &PendingDelivery::retryScheduled, this,
                [&waiting] { waiting = Contents(OutboxFile()); });
        QSignalSpy ended(sms_.get(), &SmsDispatch::smsEnded);
        QSignalSpy received(server_.get(), &LocalHttpServer::requestReceived);
        sms_->InviaSMSClick();
        // The fields may only change after the first request has arrived and before its timeout.
        // The retry must then carry the old number and text, but the new password.
        QVERIFY(received.wait(10000));
        w_.TestoSMS->setPlainText(QStringLiteral("changed"));
        w_.edtDestSMS->setText(QStringLiteral("390000000000"));
        w_.lblPasswordSMS->setText(NewPassword);

        // smsEnded comes once per attempt: false for the timeout, true for the retry.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 10000);
        QCOMPARE(ended.at(0).at(0).toBool(), false);
        QCOMPARE(ended.at(1).at(0).toBool(), true);
        QVERIFY(!sms_->pending().waiting());
        QVERIFY(!QFile::exists(OutboxFile()));
        QCOMPARE(server_->requests().size(), 2);
        // "Nuova-Pw=1" is encoded as Nuova-Pw%3D1, while number and text are those of the first
        // attempt.
        QCOMPARE(server_->requests().at(1).target,
                 QByteArray("/api/sendsms/plain?user=mario&password=Nuova-Pw%3D1"
                            "&GSM=393331234567&SMSText=Temperatura%3A%2025.3%C2%B0C"
                            "&sender=Allarme"));
        QCOMPARE(w_.WebBrowser1->toPlainText(), QStringLiteral("ID: 7781"));
        QVERIFY(Logged().contains(QStringLiteral("Sending SMS to 393331234567 (retry 1)")));

        QVERIFY2(waiting.contains("Temperatura: 25.3") && waiting.contains("393331234567"),
                 waiting.constData());
        QVERIFY2(!waiting.contains("Pw-segreta") && !waiting.contains("Nuova-Pw"),
                 waiting.constData());
    }

    // A retry falling due while the user's credit request loads waits for
    // its end. A retry on its way when the user starts a request is cut off
    // like any request, and counts once as failed.
    void aRetryGivesWayToTheUsersRequests() {
        // The attempts run like this: send 1 gets a 500, send 2 is the first retry and is left
        // open, the credit request cuts it off and is left open as well, and send 3 goes out after
        // the credit request has timed out and is answered. SendsIn() already counts the request
        // being handled.
        server_->setHandler([this](const LocalHttpServer::Request& request)
                                -> std::optional<LocalHttpServer::Response> {
            const qsizetype sends = SendsIn(server_->requests());
            if (request.path == "/api/command" || sends == 2)
                return std::nullopt;
            if (sends == 1)
                return LocalHttpServer::Response{
                    500, "Internal Server Error", "text/plain", "down", {}};
            return LocalHttpServer::Response{200, "OK", "text/plain", "ID: 9", {}};
        });
        // Long enough for the first retry to be still open when the credit click comes, and short
        // enough for the credit request to end by itself.
        sms_->setTransferTimeout(1000ms);
        sms_->pending().setPauses([](int) { return 1ms; });
        // The box is read at each signal, because the next reply overwrites it.
        QStringList shown;
        connect(sms_.get(), &SmsDispatch::replyShown, this,
                [this, &shown] { shown << w_.WebBrowser1->toPlainText(); });
        // Only retries are collected here, so the first attempt's 500 is not in the list.
        QList<DeliveryOutcome::Kind> retries;
        connect(&sms_->pending(), &PendingDelivery::retryEnded, this,
                [&retries](const DeliveryOutcome& outcome) { retries << outcome.kind; });
        QSignalSpy received(server_.get(), &LocalHttpServer::requestReceived);
        sms_->InviaSMSClick();
        // The second request is the first retry. Clicking only once it has arrived makes sure that
        // it is under way and gets cut off.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        sms_->btnCreditoSMSClick();

        QTRY_COMPARE_WITH_TIMEOUT(retries.size(), 2, 10000);
        QCOMPARE(retries,
                 (QList{DeliveryOutcome::Kind::Transient, DeliveryOutcome::Kind::Delivered}));
        // Three texts for four requests: the retry that was cut off never reaches the box.
        QCOMPARE(shown, (QStringList{"HTTP 500 Internal Server Error\ndown",
                                     "The SMS gateway did not answer within 1 seconds.", "ID: 9"}));
        QStringList paths;
        for (const auto& request : server_->requests())
            paths << QString::fromLatin1(request.path);
        // The last send stands after the credit request although its pause was 1 ms, which shows
        // that it waited.
        QCOMPARE(paths, (QStringList{"/api/sendsms/plain", "/api/sendsms/plain", "/api/command",
                                     "/api/sendsms/plain"}));
        QVERIFY(!sms_->pending().waiting());
    }

    void aCreditRequestIsNoSms() {
        server_->setResponse({200, "OK", "text/plain", "Credito residuo: 12.50", {}});
        QSignalSpy ended(sms_.get(), &SmsDispatch::smsEnded);
        sentTarget(&SmsDispatch::btnCreditoSMSClick);
        QVERIFY(ended.isEmpty());
    }

    // No request is attempted for such an address, and the message is there as soon as the click
    // returns, so no wait is needed.
    void onlyWebAddressesAreRequested() {
        base_ = QStringLiteral("file:///etc/");
        QSignalSpy shown(sms_.get(), &SmsDispatch::replyShown);
        sms_->InviaSMSClick();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(w_.WebBrowser1->toPlainText(),
                 QStringLiteral("The SMS gateway's address is not an http or https address."));
    }
};

// The tests create widgets, so this main has to provide a full application object.
QTEST_MAIN(TestSmsDispatch)
#include "tst_SmsDispatch.moc"

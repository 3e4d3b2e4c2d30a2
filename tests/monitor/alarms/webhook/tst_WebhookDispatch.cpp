// The webhook's POSTs against an HTTP server on loopback: what goes on the
// wire, which failures wait for a retry, and which addresses are refused.

#include "FakeClock.h"
#include "LocalHttpServer.h"
#include "LogMessages.h"
#include "LoopbackPorts.h"
#include "PortGate.h"
#include "TlsFront.h"
#include "common/delivery/Outbox.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/webhook/WebhookDispatch.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Response = LocalHttpServer::Response;

namespace {

const QString Token = QStringLiteral("tk-Segreto.42");
// Subject and text hold letters outside ASCII, so comparing them after parsing also checks how the
// document is encoded.
const QString Subject = QStringLiteral("Allarme Temperatura/Umidità");
const QString Text = QStringLiteral("La temperatura è 36.5 °C");

// The same folder that init() gives the dispatch, so the tests look at the file the hook itself
// writes.
QString OutboxFile() {
    return Outbox::inDataFolder().fileOf(QStringLiteral("webhook"));
}

// A file that does not open reads as empty, without an error.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A body that is not a JSON object gives an empty one, so the comparisons that follow fail on
// missing values.
QJsonObject Json(const LocalHttpServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

Response Status(int status, const QByteArray& reason) {
    return Response{status, reason, "text/plain", QByteArray(), {}};
}

// Without humidity the optional value stays unset and the last limit flag goes false with it, so
// the two forms differ in both places of the document.
WebhookReading Reading(bool humidity) {
    WebhookReading reading;
    reading.temperature = 36.5;
    if (humidity)
        reading.humidity = 47.25;
    reading.unit = QStringLiteral("°C");
    reading.model = QStringLiteral("Pellago RH");
    reading.serial = QStringLiteral("SN-0042");
    // In the order of the document's keys: temperature high, temperature low, humidity high,
    // humidity low. Reading(true) therefore reports a high temperature and a low humidity.
    reading.limits = {true, false, false, humidity};
    return reading;
}

} // namespace

// Each test gets its own server and its own dispatch from init(). A test sets the address, token,
// reading or server answer it needs, calls post() or sendTest(), and then follows two things:
// sendEnded, which tells how an attempt ended, and pending(), which tells whether the message is
// kept for a retry. Pauses between retries are shortened to 20 ms, or stretched to an hour where a
// retry would disturb the test.
class tst_WebhookDispatch : public QObject {
    Q_OBJECT

    FakeClock clock_;
    std::unique_ptr<LocalHttpServer> server_;
    // The dispatch reads this through the callback given in init(), so a test changes it before
    // posting.
    WebhookReading reading_ = Reading(true);
    std::unique_ptr<WebhookDispatch> hook_;

    QString address(const QString& path = QStringLiteral("hook")) const {
        return server_->baseUrl() + path;
    }
    void post() { hook_->post(AlarmMessageKind::Alarm, Subject, Text); }
    // The outcome of the next attempt to end.
    QList<QVariant> nextEnd() {
        // The spy is made after post() or sendTest() has returned, so this relies on the end being
        // signalled later from the event loop, for refused addresses too. After 10 s without an
        // end the list is empty and matches no expected outcome.
        QSignalSpy ended(hook_.get(), &WebhookDispatch::sendEnded);
        return ended.wait(10000) ? ended.takeFirst() : QList<QVariant>();
    }

private Q_SLOTS:
    void initTestCase() {
        InitLog({QStringLiteral("[1] "), QStringLiteral("fallback.log"), &clock_});
    }

    void init() {
        // Tests with an hour's pause finish with a message still waiting. Its file has to go
        // before the new dispatch is built on the same folder, or one test's alarm could turn up
        // in the next.
        QFile::remove(OutboxFile());
        server_ = std::make_unique<LocalHttpServer>();
        QVERIFY(server_->listen());
        reading_ = Reading(true);
        // The callback captures the test object, not a copy of the reading, so a reading_ assigned
        // later is the one it returns.
        hook_ = std::make_unique<WebhookDispatch>([this] { return reading_; },
                                                  Outbox::inDataFolder(), clock_);
        hook_->setAddress(address());
        hook_->setToken(Token);
        // Short enough for several attempts to fit well within the 10 s waits.
        hook_->pending().setPauses([](int) { return 20ms; });
    }

    void cleanup() {
        // The dispatch goes first, while the server it may still be talking to exists.
        hook_.reset();
        server_.reset();
        // Runs after every test, whatever its outcome was, so a token written to the log by any
        // path the tests take is noticed.
        QVERIFY(!Contents(LogFilePath()).contains(Token.toUtf8()));
    }

    void documentAndTokenOnTheWire_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("humidity");
        QTest::newRow("token, humidity") << Token << true;
        // The second row drops the token and the humidity together; the test derives each
        // expectation from its own column.
        QTest::newRow("no token, no humidity sensor") << QString() << false;
    }

    void documentAndTokenOnTheWire() {
        QFETCH(QString, token);
        QFETCH(bool, humidity);
        hook_->setToken(token);
        reading_ = Reading(humidity);
        post();
        // An end carries two values: whether the message was delivered, and the text that tells
        // the outcome. The server is left at its default answer here, which is 200.
        QCOMPARE(nextEnd(), (QList<QVariant>{true, QStringLiteral("HTTP 200 OK")}));

        QCOMPARE(server_->requests().size(), 1);
        const LocalHttpServer::Request& request = server_->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/hook"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // A header that was not sent reads as an empty array, so without a token there must be no
        // Authorization value at all, not a bare "Bearer ".
        QCOMPARE(request.header("Authorization"),
                 token.isEmpty() ? QByteArray() : "Bearer " + token.toUtf8());
        const QJsonObject json = Json(request);
        QCOMPARE(json.value("event").toString(), QStringLiteral("alarm"));
        QCOMPARE(json.value("subject").toString(), Subject);
        QCOMPARE(json.value("text").toString(), Text);
        const QString time = json.value("time").toString();
        // The zone has to be written out. A time without one would be parsed as local time, and
        // the comparison below could still succeed on this machine while a receiver in another
        // zone would read a different moment.
        QVERIFY2(time.contains(QRegularExpression(QStringLiteral("(Z|[+-]\\d\\d:\\d\\d)$"))),
                 qPrintable(time));
        QCOMPARE(QDateTime::fromString(time, Qt::ISODate), clock_.now());
        QCOMPARE(json.value("temperature").toDouble(), 36.5);
        // QJsonValue() is null, while a missing key reads as undefined and would not be equal. The
        // key must therefore be there, with null in it, when there is no humidity sensor.
        QCOMPARE(json.value("humidity"), humidity ? QJsonValue(47.25) : QJsonValue());
        QCOMPARE(json.value("unit").toString(), QStringLiteral("°C"));
        // Whole objects are compared here and for the limits, so an extra key fails the test as a
        // missing one does.
        QCOMPARE(json.value("sensor").toObject(),
                 (QJsonObject{{"model", "Pellago RH"}, {"serial", "SN-0042"}}));
        QCOMPARE(json.value("limits_exceeded").toObject(),
                 (QJsonObject{{"temperature_high", true},
                              {"temperature_low", false},
                              {"humidity_high", false},
                              {"humidity_low", humidity}}));
        QVERIFY(!hook_->pending().waiting());
    }

    // What the peer answers decides whether the message waits for a retry;
    // the retry POSTs the same document with the token set at that moment.
    void answerDecidesTheRetry_data() {
        // One status for each attempt, in order, and the text each attempt must report. The 5xx
        // rows are tried again until a 2xx comes; the 4xx rows have a single entry because the
        // message is given up at once.
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("outcomes");
        QTest::newRow("500, then 200")
            << QList<int>{500, 200} << QStringList{"HTTP 500 Internal Server Error", "HTTP 200 OK"};
        QTest::newRow("503 twice, then 204")
            << QList<int>{503, 503, 204}
            << QStringList{"HTTP 503 Service Unavailable", "HTTP 503 Service Unavailable",
                           "HTTP 204 No Content"};
        QTest::newRow("400") << QList<int>{400} << QStringList{"HTTP 400 Bad Request"};
        QTest::newRow("401") << QList<int>{401} << QStringList{"HTTP 401 Unauthorized"};
        QTest::newRow("404") << QList<int>{404} << QStringList{"HTTP 404 Not Found"};
    }

    void answerDecidesTheRetry() {
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, outcomes);
        const QHash<int, QByteArray> reasons{{200, "OK"},
                                             {204, "No Content"},
                                             {400, "Bad Request"},
                                             {401, "Unauthorized"},
                                             {404, "Not Found"},
                                             {500, "Internal Server Error"},
                                             {503, "Service Unavailable"}};
        // The current request is already in the list when the handler runs, so the first one finds
        // size 1 and takes statuses[0], the second takes statuses[1]. A request beyond the row's
        // statuses would be out of range.
        server_->setHandler([&](const LocalHttpServer::Request&) -> std::optional<Response> {
            const int status = statuses.at(server_->requests().size() - 1);
            return Status(status, reasons.value(status));
        });
        const QString newToken = QStringLiteral("tk-Nuovo.7");
        // One spy over all attempts, made before the post: with pauses of 20 ms a retry could end
        // between two calls of nextEnd() and be missed.
        QSignalSpy ended(hook_.get(), &WebhookDispatch::sendEnded);
        post();
        QVERIFY(ended.wait(10000));
        // More than one expected outcome means that the first failure has to leave the message
        // waiting.
        QCOMPARE(hook_->pending().waiting(), outcomes.size() > 1);
        // The token must not be stored with the waiting message; the retry takes the one set at
        // that time, as the next lines show.
        QVERIFY(!Contents(OutboxFile()).contains(Token.toUtf8()));
        // No events are handled between the end of the wait and this line, so the retry's timer
        // cannot fire before the new token is in place, short as the pause is.
        hook_->setToken(newToken);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), outcomes.size(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!hook_->pending().waiting(), 10000);

        QStringList told;
        for (const QList<QVariant>& end : ended)
            told << end.at(1).toString();
        QCOMPARE(told, outcomes);
        // Delivered means a 2xx at the end: 200 and 204 give true, while 400, 401 and 404 give
        // false.
        QCOMPARE(ended.last().at(0).toBool(), statuses.last() < 300);
        const QList<LocalHttpServer::Request>& requests = server_->requests();
        QCOMPARE(requests.size(), statuses.size());
        // From the second request on; a row with one attempt has nothing to compare here.
        for (const LocalHttpServer::Request& retry : requests.mid(1)) {
            QCOMPARE(retry.body, requests.first().body);
            QCOMPARE(retry.header("Authorization"), "Bearer " + newToken.toUtf8());
        }
        // Delivered or given up, the message must leave no file behind.
        QVERIFY(!QFile::exists(OutboxFile()));
    }

    // A server that is down: the message waits, says why, and goes once the
    // server is back.
    void refusedConnectionWaitsForTheServer() {
        // Connections to the gate's port are refused until open(), after which they reach the real
        // server. The hook therefore keeps one address throughout, and only the peer's state
        // changes.
        PortGate gate(server_->port());
        hook_->setAddress(QStringLiteral("http://127.0.0.1:%1/hook").arg(gate.port()));
        // Made before the post so that the first scheduling is not missed; the third argument of
        // the signal is the reason for the retry.
        QSignalSpy scheduled(&hook_->pending(), &PendingDelivery::retryScheduled);
        post();
        QCOMPARE(nextEnd(), (QList<QVariant>{false, QStringLiteral("Connection refused")}));
        QVERIFY(hook_->pending().waiting());
        QVERIFY(!scheduled.isEmpty());
        QCOMPARE(scheduled.first().at(2).toString(), QStringLiteral("Connection refused"));

        QVERIFY(gate.open());
        // Several attempts may have been refused before the gate opened, yet one request is all
        // that may arrive.
        QTRY_COMPARE_WITH_TIMEOUT(server_->requests().size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!hook_->pending().waiting(), 10000);
        QCOMPARE(Json(server_->requests().first()).value("event").toString(),
                 QStringLiteral("alarm"));
    }

    void noAnswerEndsAtTheDeadline() {
        // Returning no response makes the server take the request and stay silent.
        server_->setHandler([](const LocalHttpServer::Request&) { return std::nullopt; });
        hook_->setDeadline(200ms);
        // With an hour to the next attempt, the end seen below is the first attempt's and the
        // message is certain to be still waiting afterwards.
        hook_->pending().setPauses([](int) { return 1h; });
        post();
        QCOMPARE(nextEnd(),
                 (QList<QVariant>{
                     false, QStringLiteral("the webhook did not answer within 0.2 seconds")}));
        // Running out of time counts as a passing failure, like a refused connection, so the
        // message is kept.
        QVERIFY(hook_->pending().waiting());
    }

    // Nothing is sent, nothing waits: a test sent afterwards is the first
    // request the server sees.
    void addressRefused_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        const QString notWeb =
            QStringLiteral("the webhook address is not an http or https address");
        QTest::newRow("ftp") << "ftp://127.0.0.1/hook" << notWeb;
        QTest::newRow("file") << "file:///etc/passwd" << notWeb;
        // Without a scheme the whole text is a path, so it names no host either. That the scheme
        // is the reason given shows which check comes first; the file row shows the same.
        QTest::newRow("no scheme") << "127.0.0.1/hook" << notWeb;
        QTest::newRow("no host") << "http:///hook"
                                 << "the webhook address names no host";
    }

    void addressRefused() {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        hook_->setAddress(address);
        post();
        // Refusals come through the same signal as network failures but leave nothing to retry,
        // since the address would be just as wrong the next time.
        QCOMPARE(nextEnd(), (QList<QVariant>{false, reason}));
        QVERIFY(!hook_->pending().waiting());
        // The fetched column hides the member function of the same name, hence the explicit this.
        hook_->setAddress(this->address());
        hook_->sendTest();
        QCOMPARE(nextEnd().value(0), QVariant(true));
        // Had the refused alarm been kept or sent after all, it would be here beside the test, or
        // in its place.
        QCOMPARE(server_->requests().size(), 1);
        QCOMPARE(Json(server_->requests().first()).value("event").toString(),
                 QStringLiteral("test"));
    }

    // Without an address the alarms post nothing; the test says why.
    void noAddressIsOff() {
        hook_->setAddress(QString());
        // Made before both calls, so an end signalled by either of them is counted.
        QSignalSpy ended(hook_.get(), &WebhookDispatch::sendEnded);
        post();
        hook_->sendTest();
        QVERIFY(ended.wait(10000));
        // Two calls and one end: the alarm passes without a word, and the only end belongs to the
        // test.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first(),
                 (QList<QVariant>{false, QStringLiteral("no webhook address is set")}));
        QVERIFY(!hook_->pending().waiting());
    }

    // The test's failure is told and forgotten: it never takes the place of
    // an alarm waiting in the outbox.
    void failedTestIsNotKept() {
        server_->setResponse(Status(500, "Internal Server Error"));
        // Keeps the alarm from being tried again while the test is sent; otherwise the next end
        // could be the alarm's.
        hook_->pending().setPauses([](int) { return 1h; });
        post();
        QCOMPARE(nextEnd().value(0), QVariant(false));
        // The outbox as the failed alarm left it, to be compared byte by byte after the test has
        // failed too.
        const QByteArray waiting = Contents(OutboxFile());
        hook_->sendTest();
        QCOMPARE(nextEnd(),
                 (QList<QVariant>{false, QStringLiteral("HTTP 500 Internal Server Error")}));
        QCOMPARE(Contents(OutboxFile()), waiting);
        // Two empty contents would be equal as well, so the alarm has to be seen in the saved one.
        QVERIFY(waiting.contains("\"alarm\""));
    }

    // Followed, the same POST reaching its new place; to another server only
    // without a token, which is for the server the user named.
    void redirectIsFollowed_data() {
        QTest::addColumn<bool>("sameServer");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QList<QVariant>>("outcome");
        const QList<QVariant> delivered{true, "HTTP 200 OK"};
        QTest::newRow("same server, token") << true << Token << delivered;
        QTest::newRow("another server, no token") << false << QString() << delivered;
        // The text is the network library's own for a redirect it is not allowed to follow.
        QTest::newRow("another server, token")
            << false << Token << QList<QVariant>{false, "Insecure redirect"};
    }

    void redirectIsFollowed() {
        QFETCH(bool, sameServer);
        QFETCH(QString, token);
        QFETCH(QList<QVariant>, outcome);
        LocalHttpServer other;
        QVERIFY(other.listen());
        // The server the redirect points at: the first one again, or the second, whose default
        // answer is the 200 expected when the POST arrives.
        LocalHttpServer& moved = sameServer ? *server_ : other;
        const QByteArray location = (moved.baseUrl() + QStringLiteral("moved")).toUtf8();
        // The location is captured by value because the handler stays with server_ after this
        // function has returned.
        server_->setHandler([location](const LocalHttpServer::Request& request) {
            if (request.path == "/moved")
                return Response{};
            // 307 obliges the client to repeat the method and the body. With 302 or 303 a client
            // may turn the POST into a GET, and the checks below would not hold.
            return Response{
                307, "Temporary Redirect", "text/plain", QByteArray(), {{"Location", location}}};
        });
        hook_->setToken(token);
        post();
        QCOMPARE(nextEnd(), outcome);
        // On the same server the list starts with the original POST to /hook, which is skipped; on
        // the other server everything counts.
        const QList<LocalHttpServer::Request> arrived = moved.requests().mid(sameServer ? 1 : 0);
        // A refused redirect must not reach the new place even once.
        QCOMPARE(arrived.size(), outcome.first().toBool() ? 1 : 0);
        if (arrived.isEmpty())
            return;
        QCOMPARE(arrived.first().method, QByteArray("POST"));
        QCOMPARE(arrived.first().path, QByteArray("/moved"));
        QCOMPARE(arrived.first().body, server_->requests().first().body);
        // On the same server the token has to travel again with the second request.
        QCOMPARE(arrived.first().header("Authorization"),
                 token.isEmpty() ? QByteArray() : "Bearer " + token.toUtf8());
    }

    // From https on to https, never down to http: the token and the
    // message would travel in the clear.
    void httpsRedirect_data() {
        QTest::addColumn<bool>("toHttps");
        QTest::addColumn<QList<QVariant>>("outcome");
        QTest::newRow("to https") << true << QList<QVariant>{true, "HTTP 200 OK"};
        QTest::newRow("to http") << false << QList<QVariant>{false, "Insecure redirect"};
    }

    void httpsRedirect() {
        QFETCH(bool, toHttps);
        QFETCH(QList<QVariant>, outcome);
        // Declared before the front, so the folder it was started with outlives it.
        QTemporaryDir folder;
        TlsFront front(server_->port());
        QVERIFY(front.start(folder.path()));
        const QString scheme = toHttps ? QStringLiteral("https") : QStringLiteral("http");
        // Over https the redirect leads back to the TLS front, over http directly to the plain
        // server behind it. Both ways end at server_, so its list of paths shows whether the
        // second request was made.
        const quint16 port = toHttps ? front.port() : server_->port();
        const QByteArray moved =
            QStringLiteral("%1://127.0.0.1:%2/moved").arg(scheme).arg(port).toUtf8();
        server_->setHandler([moved](const LocalHttpServer::Request& request) {
            if (request.path == "/moved")
                return Response{};
            return Response{
                307, "Temporary Redirect", "text/plain", QByteArray(), {{"Location", moved}}};
        });
        hook_->setAddress(QStringLiteral("https://127.0.0.1:%1/hook").arg(front.port()));
        post();
        QCOMPARE(nextEnd(), outcome);
        QStringList paths;
        for (const LocalHttpServer::Request& request : server_->requests())
            paths << QString::fromUtf8(request.path);
        // For the refused downgrade only /hook may appear: not even a first request may go out
        // unencrypted.
        QCOMPARE(paths, (toHttps ? QStringList{"/hook", "/moved"} : QStringList{"/hook"}));
        // A refused redirect is final, like a refused address: nothing is kept to be tried again.
        QVERIFY(!hook_->pending().waiting());
    }
};

QTEST_MAIN(tst_WebhookDispatch)
#include "tst_WebhookDispatch.moc"

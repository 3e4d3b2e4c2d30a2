// The endpoint on loopback, spoken to over real sockets: it answers the one
// request it serves and stays within bounds whatever else clients do.

#include "monitor/metrics/MetricsServer.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// A client that sends `request` and keeps what comes back until the server
// closes.
class Client {
public:
    // Connecting only begins here. The socket leaves the unconnected state at once, so closed()
    // does not mistake a client still connecting for one that was dropped.
    explicit Client(quint16 port) {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket_, &QTcpSocket::readyRead,
                         [this] { received_ += socket_.readAll(); });
    }
    // May be called before the connection stands: the socket buffers the bytes and sends them once
    // it is connected.
    void send(const QByteArray& request) { socket_.write(request); }
    // Also true when the connection could not be made at all; received() is then empty.
    bool closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }
    QByteArray received() const { return received_; }
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket socket_;
    QByteArray received_;
};

} // namespace

class tst_MetricsServer : public QObject {
    Q_OBJECT

    std::unique_ptr<MetricsServer> server_;
    // How often the server asked for the metrics text. answers() uses it to show that a refused
    // request never gets as far as producing one.
    int scrapes_ = 0;

    // Waits for the server to close, which marks the end of the answer, while the event loop
    // turns. On a timeout the text returned matches no status line, so the caller's check fails
    // and prints it.
    QByteArray exchange(const QByteArray& request) {
        Client client(server_->port());
        client.send(request);
        if (!QTest::qWaitFor([&] { return client.closed(); }))
            return "no answer";
        return client.received();
    }

private Q_SLOTS:
    void init() {
        scrapes_ = 0;
        server_ = std::make_unique<MetricsServer>([this] {
            ++scrapes_;
            return QByteArray("ventaro_readings_total 3\n");
        });
        QString error;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide.
        // port() then tells the clients which one it was.
        QVERIFY(server_->listen({QHostAddress(QHostAddress::LocalHost), 0}, &error));
        QVERIFY(server_->port() != 0);
    }

    void answers_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<QByteArray>("mustContain");

        QTest::newRow("scrape") << QByteArray("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n")
                                << QByteArray("HTTP/1.1 200 OK")
                                << QByteArray("Content-Type: text/plain; version=0.0.4");
        // The length is that of the body below: 29 characters and the newline make 30.
        QTest::newRow("other path")
            << QByteArray("GET / HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 404 Not Found")
            << QByteArray("Content-Length: 30\r\nConnection: close\r\n\r\n"
                          "Only /metrics is served here.\n");
        QTest::newRow("other method")
            << QByteArray("POST /metrics HTTP/1.1\r\n\r\n")
            << QByteArray("HTTP/1.1 405 Method Not Allowed") << QByteArray("Allow: GET");
        // Refusals carry no body, and say so.
        const QByteArray noBody("Content-Length: 0\r\nConnection: close\r\n\r\n");
        QTest::newRow("not HTTP") << QByteArray("\x16\x03\x01 hello\r\n\r\n")
                                  << QByteArray("HTTP/1.1 400 Bad Request") << noBody;
        QTest::newRow("unknown protocol") << QByteArray("GET /metrics FOO\r\n\r\n")
                                          << QByteArray("HTTP/1.1 400 Bad Request") << noBody;
        QTest::newRow("HTTP/2") << QByteArray("GET /metrics HTTP/2.0\r\n\r\n")
                                << QByteArray("HTTP/1.1 400 Bad Request") << noBody;
        // The 26 bytes before the filler take the head over the limit, and no blank line ever ends
        // it. The server has to refuse on size alone, without waiting for the rest.
        QTest::newRow("oversized")
            << "GET /metrics HTTP/1.1\r\nX: " + QByteArray(MetricsServer::MaxRequestBytes, 'x')
            << QByteArray("HTTP/1.1 431 Request Header Fields Too Large") << noBody;
    }

    void answers() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        QFETCH(QByteArray, mustContain);
        const QByteArray answer = exchange(request);
        QVERIFY2(answer.startsWith(statusLine + "\r\n"), answer.left(80).constData());
        QVERIFY2(answer.contains(mustContain), answer.constData());
        // Compares two truths: the metrics text ends the answer exactly when the status is 200, so
        // a refusal that carried it would fail too.
        QCOMPARE(answer.endsWith("ventaro_readings_total 3\n"), statusLine.contains("200"));
        QCOMPARE(scrapes_, statusLine.contains("200") ? 1 : 0);
    }

    // A client whose request head has not arrived in full by the deadline
    // is dropped, however much of it trickles in meanwhile.
    void anUnfinishedHeadIsDropped_data() {
        QTest::addColumn<int>("everyMs"); // 0: nothing after the request line
        QTest::newRow("silent") << 0;
        // At one byte every 20 ms some 15 arrive within the 300 ms deadline. A deadline that
        // started again with each byte would never pass, and the wait for closed() would time out.
        QTest::newRow("a byte at a time") << 20;
    }

    void anUnfinishedHeadIsDropped() {
        QFETCH(int, everyMs);
        server_->setHeadDeadline(300);
        Client slow(server_->port());
        slow.send("GET /metrics HTTP/1.1\r\nX-Slow: ");
        // Declared after the client it writes to, so it is destroyed first and cannot fire on a
        // client that is gone.
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&slow] { slow.send("x"); });
        if (everyMs > 0)
            trickle.start(everyMs);
        QTRY_VERIFY_WITH_TIMEOUT(slow.closed(), 5000);
        QVERIFY(slow.received().isEmpty());
        QVERIFY(exchange("GET /metrics HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    }

    // Every place taken by clients still sending their heads: each new
    // client takes the place of the one that has waited longest, so every
    // scrape gets through.
    void theLongestWaitingClientMakesRoom() {
        // Far longer than the test runs, so a client that is closed here was closed to make room
        // and not for being late.
        server_->setHeadDeadline(60000);
        std::vector<std::unique_ptr<Client>> slow;
        // Waits for each connection before the next is begun, so the order in `slow` is the order
        // of arrival that the checks below rely on.
        const auto addSlowClient = [&] {
            slow.push_back(std::make_unique<Client>(server_->port()));
            slow.back()->send("GET /metrics HTTP/1.1\r\n");
            return QTest::qWaitFor([&] { return slow.back()->connected(); });
        };
        for (int i = 0; i < MetricsServer::MaxConnections; ++i)
            QVERIFY(addSlowClient());
        // The first scrape costs slow[0] its place, and a new client at the end of the list fills
        // the server again. The second scrape then costs slow[1] its place, and so on.
        for (size_t scrape = 0; scrape < 3; ++scrape) {
            QVERIFY(exchange("GET /metrics HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
            QTRY_VERIFY(slow[scrape]->closed());
            QVERIFY(slow[scrape]->received().isEmpty());
            // Nobody but the longest waiting client may be dropped. The bound is read anew in each
            // round because `slow` grows by one.
            for (size_t later = scrape + 1; later < slow.size(); ++later)
                QVERIFY2(slow[later]->connected(), qPrintable(QString::number(later)));
            // The scrape's place is taken again.
            QVERIFY(addSlowClient());
        }
    }

    // The server from init() still holds the port, so the second listen() must return false and
    // give a reason.
    void aTakenPortIsReported() {
        MetricsServer second([] { return QByteArray(); });
        QString error;
        QVERIFY(!second.listen({QHostAddress(QHostAddress::LocalHost), server_->port()}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_MetricsServer)
#include "tst_MetricsServer.moc"

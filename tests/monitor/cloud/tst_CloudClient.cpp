// The cloud's requests end by their deadline whatever the server on loopback
// does: stay silent, or send its answer a byte at a time.

#include "monitor/cloud/CloudClient.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// An HTTP server that takes a request and then sends `start` at once and, if
// it trickles, one byte more every 50 ms for as long as the client stays.
class TricklingServer {
public:
    TricklingServer(QByteArray start, bool trickles)
        : start_(std::move(start))
        , trickles_(trickles) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
        });
    }
    bool listen() { return server_.listen(QHostAddress::LocalHost); }
    QUrl url() const {
        return QUrl(
            QStringLiteral("http://127.0.0.1:%1/api/v1/user.php").arg(server_.serverPort()));
    }
    // Bytes sent after the start.
    int trickled() const { return trickled_; }

private:
    void answer(QTcpSocket* socket) {
        if (!socket->readAll().contains("\r\n\r\n"))
            return;
        socket->write(start_);
        if (!trickles_)
            return;
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
            socket->write("a");
            ++trickled_;
        });
        timer->start(50);
    }

    QByteArray start_;
    bool trickles_;
    QTcpServer server_;
    int trickled_ = 0;
};

} // namespace

class tst_CloudClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No answer came by the deadline, whatever the server sent before it.
    void aRequestEndsByItsDeadline_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("trickles");
        QTest::newRow("silent") << QByteArray() << false;
        QTest::newRow("a trickled head") << QByteArray("HTTP/1.1 200 OK\r\nX-Slow: ") << true;
        QTest::newRow("a trickled body") << QByteArray("HTTP/1.1 200 OK\r\n"
                                                       "Content-Type: application/json\r\n"
                                                       "Content-Length: 100000\r\n\r\n")
                                         << true;
    }

    void aRequestEndsByItsDeadline() {
        QFETCH(QByteArray, start);
        QFETCH(bool, trickles);
        TricklingServer server(start, trickles);
        QVERIFY(server.listen());
        CloudClient client;
        client.setDeadline(1s);
        std::optional<CloudReply> reply;
        QElapsedTimer clock;
        clock.start();
        client.getReply(server.url(), [&reply](const CloudReply& ended) { reply = ended; });
        QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 10000);
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(reply->status, 0);
        QVERIFY(reply->body.isEmpty());
        QVERIFY(!reply->failure.isEmpty());
        QCOMPARE(server.trickled() > 10, trickles);
    }
};

QTEST_GUILESS_MAIN(tst_CloudClient)
#include "tst_CloudClient.moc"

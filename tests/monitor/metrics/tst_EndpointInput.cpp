// What the endpoint reads from outside: its settings value and the heads of
// the requests it gets.

#include "monitor/metrics/ListenAddress.h"
#include "monitor/metrics/RequestHead.h"

#include <QtTest>

// Both tests run one parser over a table of inputs, without opening a socket.
class tst_EndpointInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listenAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host"); // empty: refused
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("error"); // a reason is given

        // An empty or blank setting means off: no address, but no reason either. That sets it
        // apart from the refused rows, which have no address and do give a reason.
        QTest::newRow("off") << ""
                             << "" << 0 << false;
        QTest::newRow("blanks only") << "  "
                                     << "" << 0 << false;
        QTest::newRow("IPv4") << "127.0.0.1:9478"
                              << "127.0.0.1" << 9478 << false;
        QTest::newRow("every address") << "0.0.0.0:9478"
                                       << "0.0.0.0" << 9478 << false;
        // The brackets separate the colons of an IPv6 address from the one before the port, and
        // are not part of the host.
        QTest::newRow("IPv6") << "[::1]:9478"
                              << "::1" << 9478 << false;
        // This one name is accepted in any case and becomes the IPv4 loopback address. Other names
        // are refused, as the row for a host name shows.
        QTest::newRow("localhost") << "LocalHost:80"
                                   << "127.0.0.1" << 80 << false;
        QTest::newRow("no port") << "127.0.0.1"
                                 << "" << 0 << true;
        // Port 0 is valid and lets the system choose a free port, so it must not be taken for a
        // missing one.
        QTest::newRow("any free port") << "127.0.0.1:0"
                                       << "127.0.0.1" << 0 << false;
        // One above 65535, the largest port 16 bits can hold; it has to be refused, not wrapped
        // round to 0.
        QTest::newRow("port too big") << "127.0.0.1:65536"
                                      << "" << 0 << true;
        QTest::newRow("not a number") << "127.0.0.1:http"
                                      << "" << 0 << true;
        QTest::newRow("a host name") << "example.org:9478"
                                     << "" << 0 << true;
        // A missing host is an error and is not read as every address, which has to be written
        // out.
        QTest::newRow("port only") << ":9478"
                                   << "" << 0 << true;
    }

    void listenAddress() {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, error);
        QString reason;
        const std::optional<ListenAddress> address = ParseListenAddress(text, &reason);
        // The reason is filled only for an error, so a caller can tell a setting that is off from
        // one that is wrong.
        QCOMPARE(reason.isEmpty(), !error);
        QCOMPARE(address.has_value(), !host.isEmpty());
        // Refused rows carry port 0 only as a filler, so host and port are compared only when
        // there is an address.
        if (address) {
            QCOMPARE(address->host, QHostAddress(host));
            QCOMPARE(int(address->port), port);
        }
    }

    void requestHead_data() {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");

        QTest::newRow("scrape") << QByteArray("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n")
                                << int(RequestHead::Complete) << QByteArray("GET")
                                << QByteArray("/metrics");
        // A head may end with two bare line feeds as well as with CR LF pairs, and the path stops
        // before the question mark.
        QTest::newRow("query dropped")
            << QByteArray("GET /metrics?x=1 HTTP/1.0\n\n") << int(RequestHead::Complete)
            << QByteArray("GET") << QByteArray("/metrics");
        // The reader only reports the method; whether POST is acceptable is for its caller to
        // decide.
        QTest::newRow("other method")
            << QByteArray("POST /metrics HTTP/1.1\r\n\r\n") << int(RequestHead::Complete)
            << QByteArray("POST") << QByteArray("/metrics");
        // The request line is already whole here, but method and path stay empty until the blank
        // line arrives.
        QTest::newRow("not yet ended")
            << QByteArray("GET /metrics HTTP/1.1\r\nHost") << int(RequestHead::Incomplete)
            << QByteArray() << QByteArray();
        // No bytes yet means wait for more, not an error.
        QTest::newRow("nothing") << QByteArray() << int(RequestHead::Incomplete) << QByteArray()
                                 << QByteArray();
        QTest::newRow("not HTTP") << QByteArray("hello\r\n\r\n") << int(RequestHead::Malformed)
                                  << QByteArray() << QByteArray();
        QTest::newRow("unknown protocol")
            << QByteArray("GET /metrics FOO\r\n\r\n") << int(RequestHead::Malformed) << QByteArray()
            << QByteArray();
        QTest::newRow("HTTP/2") << QByteArray("GET /metrics HTTP/2.0\r\n\r\n")
                                << int(RequestHead::Malformed) << QByteArray() << QByteArray();
        QTest::newRow("no slash") << QByteArray("GET metrics HTTP/1.1\r\n\r\n")
                                  << int(RequestHead::Malformed) << QByteArray() << QByteArray();
        // The head ends after 23 bytes, well under the limit of 64, so the 104 bytes behind it
        // must make it neither too large nor malformed.
        QTest::newRow("what follows the head is not read")
            << "GET /metrics HTTP/1.1\n\n" + QByteArray(100, 'a') + "\r\n\r\n"
            << int(RequestHead::Complete) << QByteArray("GET") << QByteArray("/metrics");
        // These 105 bytes have no end in sight. Calling them incomplete would let a caller go on
        // collecting without bound.
        QTest::newRow("too long, unended")
            << "GET /" + QByteArray(100, 'a') << int(RequestHead::TooLarge) << QByteArray()
            << QByteArray();
        // The limit also holds for a head that has ended: this one is well formed but 118 bytes
        // long.
        QTest::newRow("too long, ended")
            << "GET /" + QByteArray(100, 'a') + " HTTP/1.1\r\n\r\n"
            << int(RequestHead::TooLarge) << QByteArray() << QByteArray();
    }

    void requestHead() {
        QFETCH(QByteArray, received);
        QFETCH(int, status);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        // The limit of 64 is small enough for the tables to exceed with short strings.
        const RequestHead head = ReadRequestHead(received, 64);
        QCOMPARE(int(head.status), status);
        QCOMPARE(head.method, method);
        QCOMPARE(head.path, path);
    }
};

// Neither parser needs a display, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(tst_EndpointInput)
#include "tst_EndpointInput.moc"

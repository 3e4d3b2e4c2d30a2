// A real Prometheus keeps scraping the endpoint on loopback while slow
// clients try to hold every connection it has: each sends its request head a
// byte at a time, never ending it, and connects again as soon as it is
// dropped.

#include "LocalPrometheus.h"
#include "monitor/metrics/MetricsServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr int Attackers = 64;

// One attacker: its request head never ends, and it is back as soon as it is
// dropped.
class SlowClient {
public:
    explicit SlowClient(quint16 port)
        : port_(port) {
        QObject::connect(&socket_, &QTcpSocket::connected,
                         [this] { socket_.write("GET /metrics HTTP/1.1\r\nX-Slow: "); });
        QObject::connect(&socket_, &QAbstractSocket::stateChanged,
                         [this](QAbstractSocket::SocketState state) {
                             if (state != QAbstractSocket::UnconnectedState)
                                 return;
                             ++drops_;
                             QTimer::singleShot(0, &socket_, [this] { open(); });
                         });
        QObject::connect(&trickle_, &QTimer::timeout, [this] {
            if (socket_.state() == QAbstractSocket::ConnectedState)
                socket_.write("x");
        });
        trickle_.start(100);
        open();
    }
    int drops() const { return drops_; }

private:
    void open() { socket_.connectToHost(QHostAddress::LocalHost, port_); }

    quint16 port_;
    QTcpSocket socket_;
    QTimer trickle_;
    int drops_ = 0;
};

} // namespace

class tst_ScrapedUnderAttack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyScrapeGetsThrough() {
        if (LocalPrometheus::executable().isEmpty())
            QSKIP("prometheus is not installed (Debian package prometheus)");
        MetricsServer server([] { return QByteArray("ventaro_readings_total 3\n"); });
        QString error;
        QVERIFY(server.listen({QHostAddress(QHostAddress::LocalHost), 0}, &error));
        std::vector<std::unique_ptr<SlowClient>> attack;
        for (int i = 0; i < Attackers; ++i)
            attack.push_back(std::make_unique<SlowClient>(server.port()));

        LocalPrometheus prometheus;
        QVERIFY(prometheus.start(server.port()));

        // Every scrape Prometheus made happened during the attack.
        const QString scrapes = QStringLiteral("count_over_time(up{job=\"room\"}[5m])");
        QTRY_VERIFY_WITH_TIMEOUT(prometheus.query(scrapes).toInt() >= 5, 30000);
        // Those that failed.
        QCOMPARE(
            prometheus.query(scrapes + QStringLiteral(" - sum_over_time(up{job=\"room\"}[5m])")),
            QStringLiteral("0"));
        QCOMPARE(prometheus.query(QStringLiteral("ventaro_readings_total")), QStringLiteral("3"));
        for (const auto& client : attack)
            QVERIFY(client->drops() > 0);
    }
};

QTEST_GUILESS_MAIN(tst_ScrapedUnderAttack)
#include "tst_ScrapedUnderAttack.moc"

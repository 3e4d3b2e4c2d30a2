// A real Prometheus keeps scraping the endpoint on loopback while slow
// clients try to hold every connection it has: each sends its request head a
// byte at a time, never ending it, and connects again as soon as it is
// dropped.

#include "LoopbackPorts.h"
#include "monitor/metrics/MetricsServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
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

// The value of the first series a Prometheus query returns; empty when none.
QString FirstValue(const QByteArray& answer) {
    const QJsonArray result =
        QJsonDocument::fromJson(answer)[QLatin1String("data")][QLatin1String("result")].toArray();
    return result.isEmpty() ? QString()
                            : result.at(0)[QLatin1String("value")].toArray().at(1).toString();
}

} // namespace

class tst_ScrapedUnderAttack : public QObject {
    Q_OBJECT

    QNetworkAccessManager network_;
    quint16 apiPort_ = 0;

    QString query(const QString& expression) {
        QUrl url(QStringLiteral("http://127.0.0.1:%1/api/v1/query").arg(apiPort_));
        url.setQuery(QStringLiteral("query=") + QUrl::toPercentEncoding(expression));
        QNetworkReply* reply = network_.get(QNetworkRequest(url));
        const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
        const QString value = finished ? FirstValue(reply->readAll()) : QString();
        reply->deleteLater();
        return value;
    }

private Q_SLOTS:
    void everyScrapeGetsThrough() {
        const QString prometheus = QStandardPaths::findExecutable(QStringLiteral("prometheus"));
        if (prometheus.isEmpty())
            QSKIP("prometheus is not installed (Debian package prometheus)");
        MetricsServer server([] { return QByteArray("ventaro_readings_total 3\n"); });
        QString error;
        QVERIFY(server.listen({QHostAddress(QHostAddress::LocalHost), 0}, &error));
        std::vector<std::unique_ptr<SlowClient>> attack;
        for (int i = 0; i < Attackers; ++i)
            attack.push_back(std::make_unique<SlowClient>(server.port()));

        QTemporaryDir scratch;
        QFile config(scratch.filePath(QStringLiteral("prometheus.yml")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                                    "scrape_configs:\n  - job_name: room\n"
                                    "    static_configs:\n      - targets: ['127.0.0.1:%1']\n")
                         .arg(server.port())
                         .toUtf8());
        config.close();
        apiPort_ = FreeLoopbackPort();
        QProcess scraper;
        scraper.setProcessChannelMode(QProcess::MergedChannels);
        scraper.start(
            prometheus,
            {QStringLiteral("--config.file=") + config.fileName(),
             QStringLiteral("--storage.tsdb.path=") + scratch.filePath(QStringLiteral("data")),
             QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(apiPort_)});
        QVERIFY(scraper.waitForStarted());
        const auto stop = qScopeGuard([&scraper] {
            scraper.terminate();
            scraper.waitForFinished(30000);
        });

        // Every scrape Prometheus made happened during the attack.
        const QString scrapes = QStringLiteral("count_over_time(up{job=\"room\"}[5m])");
        QTRY_VERIFY_WITH_TIMEOUT(query(scrapes).toInt() >= 5, 30000);
        // Those that failed.
        QCOMPARE(query(scrapes + QStringLiteral(" - sum_over_time(up{job=\"room\"}[5m])")),
                 QStringLiteral("0"));
        QCOMPARE(query(QStringLiteral("ventaro_readings_total")), QStringLiteral("3"));
        for (const auto& client : attack)
            QVERIFY(client->drops() > 0);
    }
};

QTEST_GUILESS_MAIN(tst_ScrapedUnderAttack)
#include "tst_ScrapedUnderAttack.moc"

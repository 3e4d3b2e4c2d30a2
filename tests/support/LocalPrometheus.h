#pragma once

#include "LoopbackPorts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A Prometheus server of the test's own on loopback, scraping one target
// every second as the job "room", and answering instant queries. Stopped
// when it goes.
class LocalPrometheus {
public:
    LocalPrometheus() = default;
    LocalPrometheus(const LocalPrometheus&) = delete;
    LocalPrometheus& operator=(const LocalPrometheus&) = delete;
    ~LocalPrometheus() { stop(); }

    // Empty when the machine has no Prometheus (Debian package prometheus).
    static QString executable() {
        return QStandardPaths::findExecutable(QStringLiteral("prometheus"));
    }

    // Starts it scraping 127.0.0.1:`target`; false when it cannot start.
    bool start(quint16 target) {
        QFile config(scratch_.filePath(QStringLiteral("prometheus.yml")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                                    "scrape_configs:\n  - job_name: room\n"
                                    "    static_configs:\n      - targets: ['127.0.0.1:%1']\n")
                         .arg(target)
                         .toUtf8());
        config.close();
        apiPort_ = FreeLoopbackPort();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(
            executable(),
            {QStringLiteral("--config.file=") + config.fileName(),
             QStringLiteral("--storage.tsdb.path=") + scratch_.filePath(QStringLiteral("data")),
             QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(apiPort_)});
        return process_.waitForStarted();
    }

    // The value of the first series `expression` gives now; empty when none.
    QString query(const QString& expression) {
        QUrl url(QStringLiteral("http://127.0.0.1:%1/api/v1/query").arg(apiPort_));
        url.setQuery(QStringLiteral("query=") + QUrl::toPercentEncoding(expression));
        QNetworkReply* reply = network_.get(QNetworkRequest(url));
        const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
        const QByteArray answer = finished ? reply->readAll() : QByteArray();
        reply->deleteLater();
        const QJsonArray result =
            QJsonDocument::fromJson(answer)[QLatin1String("data")][QLatin1String("result")]
                .toArray();
        return result.isEmpty() ? QString()
                                : result.at(0)[QLatin1String("value")].toArray().at(1).toString();
    }

    // Ends it; false when it did not end in time.
    bool stop() {
        if (process_.state() == QProcess::NotRunning)
            return true;
        process_.terminate();
        return process_.waitForFinished(30000);
    }

    QByteArray output() { return process_.readAll(); }

private:
    QTemporaryDir scratch_;
    QProcess process_;
    QNetworkAccessManager network_;
    quint16 apiPort_ = 0;
};

#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// The value of one sample of the metrics a monitor serves on `port` of
// loopback, as written; empty before it answers or without that sample.
inline QByteArray MetricSample(QNetworkAccessManager& network, quint16 port,
                               const QByteArray& sample) {
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/metrics").arg(port))));
    const bool answered = QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    const QByteArray text = answered ? reply->readAll() : QByteArray();
    reply->deleteLater();
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(sample + ' '))
            return line.mid(sample.size() + 1);
    }
    return {};
}

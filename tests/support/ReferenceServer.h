#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// The reference cloud server of tests/fixtures/cloud on loopback, with the
// requests it has received so far.
class ReferenceServer {
public:
    struct Request {
        QString path;
        QJsonObject query;
    };

    // `faults` as the server's --fault options, "login=malformed"; the
    // account is `user`'s.
    bool start(const QString& password, const QStringList& faults = {},
               const QString& user = QStringLiteral("anna")) {
        QStringList arguments{QStringLiteral(CLOUD_SERVER),
                              QStringLiteral("--port"),
                              QStringLiteral("0"),
                              QStringLiteral("--user"),
                              user,
                              QStringLiteral("--password"),
                              password,
                              QStringLiteral("--end-with-stdin")};
        for (const QString& fault : faults)
            arguments << QStringLiteral("--fault") << fault;
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Its input stays open while this process lives: a test that aborts
        // takes its server with it.
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!QTest::qWaitFor([this] { return process_.canReadLine(); }, 30000))
            return false;
        const QByteArray line = process_.readLine().trimmed();
        port_ = line.mid(line.indexOf(' ') + 1).toUShort();
        return line.startsWith("listening ") && port_ != 0;
    }

    ~ReferenceServer() {
        process_.kill();
        process_.waitForFinished();
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

    // Every request received, oldest first; safe to ask again and again.
    const QList<Request>& requests() {
        while (process_.canReadLine()) {
            const QJsonObject line = QJsonDocument::fromJson(process_.readLine()).object();
            received_.append({line.value(QStringLiteral("path")).toString(),
                              line.value(QStringLiteral("query")).toObject()});
        }
        return received_;
    }

    QList<Request> requestsTo(const QString& path) {
        QList<Request> found;
        for (const Request& request : requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }

private:
    QProcess process_;
    quint16 port_ = 0;
    QList<Request> received_;
};

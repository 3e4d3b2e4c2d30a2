#pragma once

#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>

// TLS on a port of 127.0.0.1 in front of a plain server on another: each
// connection's requests are relayed in the clear to the target port. Its
// certificate, for 127.0.0.1, is made for this run in `folder`, and this
// process trusts it, so that its own https requests reach the front.
class TlsFront : public QObject {
public:
    explicit TlsFront(quint16 target, QObject* parent = nullptr)
        : QObject(parent)
        , target_(target) {
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &TlsFront::relayNext);
    }

    // False when the certificate could not be made or the port not opened.
    bool start(const QString& folder) {
        const QString key = folder + QStringLiteral("/front.key");
        const QString cert = folder + QStringLiteral("/front.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(cert);
        QFile keyFile(key);
        if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
        serving.setLocalCertificate(certificates.first());
        serving.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        server_.setSslConfiguration(serving);
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(certificates);
        QSslConfiguration::setDefaultConfiguration(trusting);
        return server_.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return server_.serverPort(); }

private:
    void relayNext() {
        while (QTcpSocket* client = server_.nextPendingConnection()) {
            auto* upstream = new QTcpSocket(client);
            connect(client, &QTcpSocket::readyRead, upstream,
                    [client, upstream] { upstream->write(client->readAll()); });
            connect(upstream, &QTcpSocket::readyRead, client,
                    [client, upstream] { client->write(upstream->readAll()); });
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            upstream->connectToHost(QHostAddress::LocalHost, target_);
        }
    }

    quint16 target_;
    QSslServer server_;
};

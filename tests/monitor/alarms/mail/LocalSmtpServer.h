#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A message as the local server received it, with the server's own
// (Python's) reading of it: an independent decoder of what we sent.
struct ReceivedMail {
    // Which listener took it: "starttls", "implicit", "plain", "open",
    // "nologin" or "noauth" ("dropdata" receives nothing whole).
    QString listener;
    // The envelope; the null sender reads "<>".
    QString mailFrom;
    QStringList rcptTos;
    bool tls = false;
    // The authenticated user and the AUTH mechanism; empty without a login.
    QString user;
    QString mechanism;
    // The bytes of DATA, dot-unstuffed.
    QByteArray raw;
    // Decoded headers and body (body line ends as "\n").
    QString subject;
    QString from;
    QString to;
    QString date;
    QString messageId;
    QString contentType;
    QString charset;
    QString transferEncoding;
    QStringList headerNames;
    QString body;
};

// The SMTP server of tests/fixtures/smtp on loopback, with certificates made
// for this run only (a CA, the server's certificate for 127.0.0.1 and
// localhost, and an unrelated CA), all in a temporary folder. Every listener
// requires, or offers, AUTH with the user name and password given here.
class LocalSmtpServer {
public:
    enum class Listener {
        StartTls, // STARTTLS offered; AUTH (required) only after it
        Implicit, // TLS from the first byte; AUTH required
        Plain,    // no TLS, no STARTTLS; AUTH required
        Open,     // no TLS; AUTH offered, not required
        NoLogin,  // no TLS; AUTH offered without LOGIN, not required
        NoAuth,   // no TLS; no AUTH offered
        DropData, // no TLS; AUTH not required; breaks off in the middle of DATA
        Busy,     // no TLS; AUTH not required; refuses every message with a 451
    };

    LocalSmtpServer(QString user, QString password);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    // Makes the certificates and starts the server; false, with
    // errorString(), when either fails.
    bool start();
    void stop();
    QString errorString() const { return error_; }

    quint16 port(Listener listener) const;
    // The CA that signed the server's certificate (trust it to connect).
    QString caFile() const;
    // A CA that signed nothing the server shows.
    QString unrelatedCaFile() const;

    // The messages received since the last call, oldest first. Complete as
    // soon as the server has accepted them (the send has returned).
    QList<ReceivedMail> takeReceived();

private:
    bool makeCertificates();
    bool openssl(const QStringList& arguments);
    bool readPorts();
    QString path(const QString& name) const { return dir_.filePath(name); }

    QString user_;
    QString password_;
    QTemporaryDir dir_;
    QProcess process_;
    QHash<QString, quint16> ports_;
    QString error_;
};

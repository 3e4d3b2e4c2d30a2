/*
 * Runs a Python SMTP server as a child process for the mail tests and turns what it receives into
 * ReceivedMail values. start() makes the spool folder, then the certificates with the openssl
 * tool, then launches the script and reads the ports from its first line of output, so port() has
 * something to return only after that. Messages arrive through the spool folder as a .json and an
 * .eml file each, which takeReceived() reads and deletes. The steps of start() leave the reason of
 * a failure in error_. The temporary folder holds the keys, certificates and spool for as long as
 * the object lives.
 */
#include "LocalSmtpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Generous limits for a loaded machine; each is a wait for an event, never
// a fixed pause.
constexpr int ProcessTimeoutMs = 30000;

// These strings must match the keys of the JSON object the server prints, because readPorts()
// stores them as they come and port() looks them up. Busy leaves the switch for the last return,
// so every path returns a value without a default label that would silence the compiler's warning
// about a missing enumerator.
QString ListenerKey(LocalSmtpServer::Listener listener) {
    switch (listener) {
    case LocalSmtpServer::Listener::StartTls:
        return QStringLiteral("starttls");
    case LocalSmtpServer::Listener::Implicit:
        return QStringLiteral("implicit");
    case LocalSmtpServer::Listener::Plain:
        return QStringLiteral("plain");
    case LocalSmtpServer::Listener::Open:
        return QStringLiteral("open");
    case LocalSmtpServer::Listener::NoLogin:
        return QStringLiteral("nologin");
    case LocalSmtpServer::Listener::NoAuth:
        return QStringLiteral("noauth");
    case LocalSmtpServer::Listener::DropData:
        return QStringLiteral("dropdata");
    case LocalSmtpServer::Listener::Busy:
        break;
    }
    return QStringLiteral("busy");
}

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing or non-array value gives an empty list, and an item that is not a string becomes an
// empty string.
QStringList Strings(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray())
        strings.append(item.toString());
    return strings;
}

// Keys absent from the JSON leave empty strings, empty lists or false, so a gap shows up in a
// test's comparison rather than as an error here.
ReceivedMail FromFacts(const QJsonObject& facts, QByteArray raw) {
    ReceivedMail mail;
    mail.listener = facts.value(QStringLiteral("port")).toString();
    mail.mailFrom = facts.value(QStringLiteral("mail_from")).toString();
    mail.rcptTos = Strings(facts.value(QStringLiteral("rcpt_tos")));
    mail.tls = facts.value(QStringLiteral("tls")).toBool();
    mail.user = facts.value(QStringLiteral("user")).toString();
    mail.mechanism = facts.value(QStringLiteral("mechanism")).toString();
    mail.raw = std::move(raw);
    // The envelope and login facts are at the top level; the decoded headers and body are in this
    // nested object.
    const QJsonObject decoded = facts.value(QStringLiteral("decoded")).toObject();
    const auto text = [&decoded](const char* key) {
        return decoded.value(QLatin1String(key)).toString();
    };
    mail.subject = text("subject");
    mail.from = text("from");
    mail.to = text("to");
    mail.date = text("date");
    mail.messageId = text("message_id");
    mail.contentType = text("content_type");
    mail.charset = text("charset");
    mail.transferEncoding = text("transfer_encoding");
    mail.headerNames = Strings(decoded.value(QStringLiteral("header_names")));
    mail.body = text("body");
    return mail;
}

} // namespace

LocalSmtpServer::LocalSmtpServer(QString user, QString password)
    : user_(std::move(user))
    , password_(std::move(password)) {}

// Runs before the members are destroyed: the server can end by itself instead of being killed by
// QProcess's destructor, and it has left the spool before dir_ removes the folder.
LocalSmtpServer::~LocalSmtpServer() {
    stop();
}

bool LocalSmtpServer::start() {
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("spool"))) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    // Must come before the launch, since the script is given the paths of the certificate and key.
    // The failing step has already set error_.
    if (!makeCertificates())
        return false;
    // Its complaints (a client that broke off a TLS handshake ...) show with
    // the test's output and can never fill a pipe.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(VENTARO_SMTP_SERVER_SCRIPT), QStringLiteral("--user"), user_,
                    QStringLiteral("--password"), password_, QStringLiteral("--cert"),
                    path(QStringLiteral("server.pem")), QStringLiteral("--key"),
                    path(QStringLiteral("server.key")), QStringLiteral("--spool"),
                    path(QStringLiteral("spool"))});
    // QProcess::start() does not report a failed launch; it shows here, when no line can be read.
    return readPorts();
}

void LocalSmtpServer::stop() {
    // Lets the destructor call stop() again after an explicit stop, or when the server never ran.
    if (process_.state() == QProcess::NotRunning)
        return;
    // The server ends when its standard input closes.
    process_.closeWriteChannel();
    // Killing is the last resort, after 30 s. The second wait lets QProcess see the end of the
    // killed process.
    if (!process_.waitForFinished(ProcessTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(ProcessTimeoutMs);
    }
}

// Gives 0 for a listener without a stored port, for instance before start().
quint16 LocalSmtpServer::port(Listener listener) const {
    return ports_.value(ListenerKey(listener));
}

QString LocalSmtpServer::caFile() const {
    return path(QStringLiteral("ca.pem"));
}

QString LocalSmtpServer::unrelatedCaFile() const {
    return path(QStringLiteral("unrelated-ca.pem"));
}

QList<ReceivedMail> LocalSmtpServer::takeReceived() {
    QList<ReceivedMail> received;
    QDir spool(path(QStringLiteral("spool")));
    // Sorted by name, so the order "oldest first" rests on the server giving its files rising
    // names.
    const QStringList facts = spool.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : facts) {
        // Drops the five characters of ".json": "0001.json" gives "0001", from which both file
        // names are built.
        const QString stem = spool.filePath(name.chopped(5));
        const QJsonObject object = QJsonDocument::fromJson(ReadAll(stem + ".json")).object();
        received.append(FromFacts(object, ReadAll(stem + ".eml")));
        // Removing the pair is what makes the next call return later messages only; tests also use
        // this to discard leftovers.
        QFile::remove(stem + ".json");
        QFile::remove(stem + ".eml");
    }
    return received;
}

bool LocalSmtpServer::makeCertificates() {
    // With -nodes the private keys are written unencrypted, so openssl never stops to ask for a
    // passphrase.
    const QStringList ecKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // With -x509, req writes a self-signed certificate instead of a request. The stem "ca" yields
    // ca.key and ca.pem, the names caFile() and the signing step use.
    const auto ca = [&](const QString& stem, const QString& name) {
        return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                       QStringList{QStringLiteral("-keyout"), path(stem + ".key"),
                                   QStringLiteral("-out"), path(stem + ".pem"),
                                   QStringLiteral("-days"), QStringLiteral("2"),
                                   QStringLiteral("-subj"), "/CN=" + name});
    };
    QFile extensions(path(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                         "basicConstraints=CA:FALSE\n"
                         "extendedKeyUsage=serverAuth\n") < 0) {
        error_ = QStringLiteral("cannot write the certificate extensions");
        return false;
    }
    // Flushes the text to disk before openssl reads the file.
    extensions.close();
    // The order matters: signing needs ca.pem, ca.key and server.csr from the earlier steps. The
    // chain stops at the first failure, so error_ keeps that step's message.
    return ca(QStringLiteral("ca"), QStringLiteral("Ventaro Test CA")) &&
           ca(QStringLiteral("unrelated-ca"), QStringLiteral("Unrelated Test CA")) &&
           openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey +
                   QStringList{QStringLiteral("-keyout"), path(QStringLiteral("server.key")),
                               QStringLiteral("-out"), path(QStringLiteral("server.csr")),
                               QStringLiteral("-subj"), QStringLiteral("/CN=localhost")}) &&
           openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    path(QStringLiteral("server.csr")), QStringLiteral("-CA"), caFile(),
                    QStringLiteral("-CAkey"), path(QStringLiteral("ca.key")),
                    QStringLiteral("-set_serial"), QStringLiteral("2"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-extfile"),
                    path(QStringLiteral("server.ext")), QStringLiteral("-out"),
                    path(QStringLiteral("server.pem"))});
}

bool LocalSmtpServer::openssl(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("openssl"), arguments);
    // A tool that cannot be started also ends here, as waitForFinished() returns false.
    // errorString() then holds the reason, while a non-zero exit code is explained by the tool's
    // standard error.
    if (!tool.waitForFinished(ProcessTimeoutMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        error_ = "openssl " + arguments.join(u' ') + ": " +
                 QString::fromLocal8Bit(tool.readAllStandardError()) + tool.errorString();
        return false;
    }
    return true;
}

bool LocalSmtpServer::readPorts() {
    // Output may come in pieces, so this waits for a whole line. The time-out applies to each
    // wait, and a server that exits early ends the loop too.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(ProcessTimeoutMs)) {
            error_ =
                "the SMTP server did not start (see its output above): " + process_.errorString();
            return false;
        }
    }
    const QJsonObject ports = QJsonDocument::fromJson(process_.readLine()).object();
    for (auto it = ports.begin(); it != ports.end(); ++it)
        ports_.insert(it.key(), quint16(it.value().toInt()));
    // One port for each of the eight Listener values. A line that is not a JSON object adds
    // nothing and is caught here; a new listener needs this number and ListenerKey() changed
    // together.
    if (ports_.size() != 8) {
        error_ = QStringLiteral("the SMTP server named no ports");
        return false;
    }
    return true;
}

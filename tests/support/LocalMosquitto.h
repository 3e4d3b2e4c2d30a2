/*
 * Runs a real broker process in a temporary folder. prepare() must succeed first: it picks the
 * ports and writes the files, after which start() and stop() can alternate on the same ones. The
 * preparation steps return false with the reason in error_, and their && chains end at the first
 * failure. The broker's merged output gathers in output_, which start() also watches to learn that
 * the broker is up.
 */
#pragma once

#include "LoopbackPorts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

// A mosquitto broker of the test's own on 127.0.0.1, on ports picked for the
// run (never 1883, where the machine's own broker may listen): a plain
// listener and a TLS one, both wanting the one account below. The TLS
// listener's certificate is made for the run by its own authority; a second,
// unrelated authority stands for one the broker does not use. Without
// persistence, so a start after a stop forgets every retained message.
class LocalMosquitto {
public:
    static constexpr char User[] = "sensor-room";
    // Holds a space, which needs no quoting because QProcess passes arguments as a list without a
    // shell.
    static constexpr char Password[] = "s3cret pass";
    static constexpr quint16 DefaultPort = 1883;

    LocalMosquitto() = default;
    LocalMosquitto(const LocalMosquitto&) = delete;
    LocalMosquitto& operator=(const LocalMosquitto&) = delete;
    // The body runs before the members are destroyed, so the broker is told to end before scratch_
    // removes the folder it works in.
    ~LocalMosquitto() { stop(); }

    static QString executable() { return QStringLiteral("/usr/sbin/mosquitto"); }

    // Makes the password file, the certificates and the configuration once;
    // false with error() when something is missing.
    bool prepare() {
        if (!QFile::exists(executable())) {
            error_ = QStringLiteral("mosquitto is not installed");
            return false;
        }
        port_ = FreeLoopbackPort();
        while (port_ == DefaultPort)
            port_ = FreeLoopbackPort();
        tlsPort_ = FreeLoopbackPort();
        // The first probe has already released its port, so a later probe may return the same
        // number; the two listeners need different ones.
        while (tlsPort_ == port_ || tlsPort_ == DefaultPort)
            tlsPort_ = FreeLoopbackPort();
        // With -b the password comes from the command line instead of a prompt, and -c creates the
        // file anew.
        return run(QStringLiteral("mosquitto_passwd"),
                   {QStringLiteral("-b"), QStringLiteral("-c"), path("passwords"),
                    QLatin1String(User), QLatin1String(Password)}) &&
               makeCertificates() && writeConfiguration();
    }

    // Starts it and waits until it listens; false with error() otherwise.
    bool start() {
        // Text left from an earlier run would still contain " running" and end the wait below at
        // once.
        output_.clear();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(executable(), {QStringLiteral("-c"), path("mosquitto.conf")});
        // The wait also ends when the process exits, so a broker that rejects its configuration
        // fails at once instead of after ten seconds.
        const bool running = QTest::qWaitFor(
            [this] {
                output_ += process_.readAll();
                return output_.contains(" running") || process_.state() == QProcess::NotRunning;
            },
            10000);
        // An exit satisfies the wait too, so only the process state tells a running broker from
        // one that has ended.
        if (!running || process_.state() != QProcess::Running) {
            error_ = QStringLiteral("mosquitto did not start: ") + QString::fromUtf8(output_);
            return false;
        }
        return true;
    }

    // Ends it; false when it did not end in time.
    bool stop() {
        // Covers a broker that was never started, so stopping twice or without a start succeeds.
        if (process_.state() == QProcess::NotRunning)
            return true;
        process_.terminate();
        return process_.waitForFinished(10000);
    }

    quint16 port() const { return port_; }
    quint16 tlsPort() const { return tlsPort_; }
    QString caFile() const { return path("ca.pem"); }
    QString unrelatedCaFile() const { return path("unrelated-ca.pem"); }
    QString error() const { return error_; }
    QByteArray output() {
        // Adds what arrived since the last read, so the result covers everything since the latest
        // start(), including lines printed while stopping.
        output_ += process_.readAll();
        return output_;
    }

private:
    QString path(const char* name) const { return scratch_.filePath(QLatin1String(name)); }

    bool run(const QString& program, const QStringList& arguments) {
        QProcess tool;
        tool.start(program, arguments);
        // A program that cannot be started also makes waitForFinished() return false;
        // errorString() then supplies the reason, as there is no standard error text.
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() != 0) {
            error_ = program + u' ' + arguments.join(u' ') + QStringLiteral(": ") +
                     QString::fromLocal8Bit(tool.readAllStandardError()) + tool.errorString();
            return false;
        }
        return true;
    }

    bool openssl(const QStringList& arguments) { return run(QStringLiteral("openssl"), arguments); }

    // Makes a self-signed certificate and its key, both named after the stem: "ca" gives ca.key
    // and ca.pem.
    bool authority(const char* stem, const QString& name) {
        const QString s = QLatin1String(stem);
        return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + EcKey +
                       QStringList{QStringLiteral("-keyout"), scratch_.filePath(s + ".key"),
                                   QStringLiteral("-out"), scratch_.filePath(s + ".pem"),
                                   QStringLiteral("-days"), QStringLiteral("2"),
                                   QStringLiteral("-subj"), "/CN=" + name});
    }

    bool makeCertificates() {
        // Clients that connect by address compare it with the IP entry here; the common name
        // "localhost" alone would not match 127.0.0.1.
        if (!write("server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                 "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"))
            return false;
        // The order matters: the last command signs server.csr with ca.pem and ca.key, so those
        // must exist by then. The unrelated authority signs nothing but itself.
        return authority("ca", QStringLiteral("Ventaro Test CA")) &&
               authority("unrelated-ca", QStringLiteral("Unrelated Test CA")) &&
               openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + EcKey +
                       QStringList{QStringLiteral("-keyout"), path("server.key"),
                                   QStringLiteral("-out"), path("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost")}) &&
               openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        path("server.csr"), QStringLiteral("-CA"), caFile(),
                        QStringLiteral("-CAkey"), path("ca.key"), QStringLiteral("-set_serial"),
                        QStringLiteral("2"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-extfile"), path("server.ext"), QStringLiteral("-out"),
                        path("server.pem")});
    }

    bool writeConfiguration() {
        // Started as root, mosquitto would become its own account, which
        // cannot read the test's folder.
        const passwd* account = getpwuid(geteuid());
        // With per_listener_settings false, the account rules apply to both listeners, while the
        // three certificate lines belong to the listener above them and must stay after the second
        // one. Each arg() call fills the lowest placeholders left, so the calls must keep the
        // order of the numbers: two strings for %1 and %2, the ports for %3 and %4, then three
        // paths.
        const QString text =
            QStringLiteral("per_listener_settings false\nallow_anonymous false\n"
                           "password_file %1\npersistence false\nlog_dest stderr\n"
                           "user %2\n"
                           "listener %3 127.0.0.1\n"
                           "listener %4 127.0.0.1\ncafile %5\ncertfile %6\nkeyfile %7\n")
                .arg(path("passwords"), QString::fromLocal8Bit(account ? account->pw_name : "root"))
                .arg(port_)
                .arg(tlsPort_)
                .arg(caFile(), path("server.pem"), path("server.key"));
        return write("mosquitto.conf", text.toUtf8());
    }

    // A short write counts as a failure. The file closes on return, so its content is flushed
    // before a later step reads it.
    bool write(const char* name, const QByteArray& content) {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            error_ = QStringLiteral("cannot write ") + file.fileName();
            return false;
        }
        return true;
    }

    // -nodes leaves the private keys unencrypted, so neither openssl nor the broker asks for a
    // passphrase.
    inline static const QStringList EcKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

    // Declared before process_ and so destroyed after it, which keeps the folder in place until
    // the process object is gone.
    QTemporaryDir scratch_;
    QProcess process_;
    QByteArray output_;
    QString error_;
    // Both ports stay 0 until prepare() picks them, and then keep their values across restarts.
    quint16 port_ = 0;
    quint16 tlsPort_ = 0;
};

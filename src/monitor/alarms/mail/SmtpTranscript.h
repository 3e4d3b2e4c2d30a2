#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Receives each status line of a send, in order.
using StatusSink = std::function<void(const QString& line)>;

// Follows one SMTP conversation through libcurl's debug stream and turns it
// into status lines for people: curl's own progress notes (without
// OpenSSL's record-by-record trace), plus a line when
// TLS starts, the login begins, the message goes out and the client says
// goodbye. What the client sends is never passed on (it carries the
// credentials); the server's replies are only remembered, for the error text
// and for the choice of authentication.
class SmtpTranscript {
public:
    // `secrets` (the password and the Base64 forms AUTH LOGIN sends) are
    // masked in every line, whatever a server echoes back.
    SmtpTranscript(StatusSink sink, QStringList secrets, bool wantsStartTls);

    // curl's informational notes (CURLINFO_TEXT).
    void note(const QByteArray& text);
    // One or more lines the server sent (CURLINFO_HEADER_IN).
    void serverLines(const QByteArray& text);
    // One or more lines the client sent (CURLINFO_HEADER_OUT): only the
    // command's verb is looked at.
    void clientLines(const QByteArray& text);

    // A line of our own.
    void say(const QString& line);

    // The server's last complete reply before QUIT, cleaned for display;
    // empty if none.
    QString lastReply() const { return lastReply_; }
    // Whether the last reply was a refusal (4xx or 5xx).
    bool lastReplyFailed() const;
    // Whether curl reported the connection made.
    bool connected() const { return connected_; }
    // Whether the last EHLO reply listed AUTH without LOGIN among its methods.
    bool authOfferedWithoutLogin() const { return authWithoutLogin_; }

    // Text from outside (server, curl) made fit for one line of the status
    // box and the log: control characters become blanks, secrets are masked,
    // very long texts are cut.
    QString cleaned(const QString& text) const;

private:
    void replyComplete();
    void readCapabilities();

    StatusSink sink_;
    QStringList secrets_;
    bool wantsStartTls_;
    QByteArray lastVerb_;
    QStringList replyLines_;
    QString lastReply_;
    bool connected_ = false;
    bool authWithoutLogin_ = false;
    bool startTlsChecked_ = false;
};

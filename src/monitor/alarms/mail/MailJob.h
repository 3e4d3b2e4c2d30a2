#pragma once

#include <QString>

// How the connection to the SMTP server is protected.
enum class TlsMode {
    // STARTTLS after the greeting when the server offers it, otherwise the
    // conversation goes on unencrypted.
    Default,
    // TLS from the first byte (SMTPS, usually port 465).
    Abilitato,
    // Never TLS.
    Disabilitato,
};

// Everything one e-mail send needs. The worker keeps its own copy, so later
// edits in the alarm dialog cannot change a send that is under way.
struct MailJob {
    QString host;
    // Always used as given, whatever the TLS mode.
    int port = 25;
    QString user;
    QString password;
    // An address list: "," or ";" between entries, display names, quoted
    // names and comments allowed.
    QString recipients;
    // May be empty: the envelope sender is then the null path <>.
    QString sender;
    QString subject;
    QString body;
    TlsMode tls = TlsMode::Default;
    // AUTH LOGIN, and only when the user name is not empty.
    bool authLogin = false;
    // A PEM bundle of the certificate authorities to trust instead of the
    // system's roots, for servers with a private CA; empty = system roots.
    QString caFile;
    // Longest wait for the connection and for each reply of the server.
    int timeoutSeconds = 60;
};

// The TLS mode of an item of the dialog's list `cmbSSL` (-1 = none selected).
TlsMode TlsModeFromItem(int cmbSSLItem);

// Whether an item of the dialog's list `cmbAuth` (-1 = none selected) asks
// for AUTH LOGIN.
bool AuthLoginFromItem(int cmbAuthItem);

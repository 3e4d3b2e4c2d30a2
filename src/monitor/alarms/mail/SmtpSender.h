#pragma once

#include "MailComposition.h"
#include "MailJob.h"
#include "SmtpTranscript.h"

#include <QString>

#include <optional>

// The outcome of one send.
struct MailOutcome {
    bool ok = false;
    // Why it failed, in the words of curl and, where there is one, with the
    // server's last reply; the caller shows it after "ERRORE: ".
    QString error;
    // A failure that may pass by waiting: no connection, a time-out, a 4xx
    // reply. A 5xx reply, a refused login or certificate, or a job that
    // cannot be sent will not.
    bool mayPass = false;
    // The message as it was sent, for another attempt; nothing when it
    // could not even be composed.
    std::optional<ComposedMail> mail;
};

// Sends one e-mail and returns when the server has accepted it or the send
// has failed: blocking, meant for a worker thread. Status lines (never the
// password or the Base64 credentials) go to `status` on the calling thread,
// in order.
//
// The connection follows the job's TLS mode; the server's certificate and
// name are always verified. AUTH LOGIN is used when the job asks for it and
// the user name is not empty; a server that lists no AUTH at all gets the
// message without a login. libcurl refuses to go on when the server lists
// AUTH but not LOGIN; the send is then made once more on a new connection
// without a login (nothing was sent before the refusal), so the server
// decides, as with a server that lists no AUTH.
MailOutcome SendMail(const MailJob& job, const StatusSink& status);

// The same for a message composed before, sent as it was to the server,
// login and TLS of `job`; its recipients, subject and text are not used.
MailOutcome SendComposed(const MailJob& job, const ComposedMail& mail, const StatusSink& status);

/*
 * Delivers one composed message over SMTP with libcurl and reports the result as a MailOutcome.
 * The entry points turn the job into a checked URL and pass it to Sent, which runs an Attempt and,
 * if the server offered AUTH without LOGIN, a second one without a login. During a run libcurl
 * pulls the message through ReadUpload and reports the conversation through Observe into the
 * attempt's transcript. That transcript supplies the status lines, part of the error text and the
 * facts behind the decisions to retry. A MailError becomes a failed outcome here.
 */
#include "SmtpSender.h"

#include "MailComposition.h"
#include "MailError.h"
#include "MailLibraries.h"
#include "OneLine.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;
using StringList = std::unique_ptr<curl_slist, ListFree>;

// The server name as it may stand in the URL: a DNS name in its ASCII form,
// an IPv4 address or a bracketed IPv6 address. Anything that could change
// the meaning of the URL (a "/", "@", "?", blank ...) is refused.
QByteArray UrlHost(const QString& typed) {
    QString host = typed.trimmed();
    if (host.isEmpty())
        throw MailError("No SMTP server given");
    // Brackets are taken off and put back below, so "::1" and "[::1]" both give "[::1]".
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    if (host.contains(u':') && ipv6.match(host).hasMatch())
        return '[' + host.toLatin1() + ']';
    static const QRegularExpression dnsName(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_.-]*)$"));
    const QByteArray ace = QUrl::toAce(host);
    // toAce returns an empty result for a name it cannot convert. The pattern is applied to the
    // converted form, so international names pass as "xn--" labels.
    if (ace.isEmpty() || !dnsName.match(QString::fromLatin1(ace)).hasMatch())
        throw MailError("Invalid SMTP server name: " + host.toStdString());
    return ace;
}

QByteArray SmtpUrl(const MailJob& job) {
    if (job.port < 1 || job.port > 65535)
        throw MailError("Invalid port number: " + std::to_string(job.port));
    const char* scheme = job.tls == TlsMode::Abilitato ? "smtps://" : "smtp://";
    return scheme + UrlHost(job.host) + ':' + QByteArray::number(job.port);
}

bool WantsLogin(const MailJob& job) {
    return job.authLogin && !job.user.isEmpty();
}

// What must never show in a status line: the password, and what AUTH LOGIN
// puts on the wire.
QStringList Secrets(const MailJob& job) {
    if (!WantsLogin(job))
        return {};
    // AUTH LOGIN sends user and password as separate Base64 texts, so each is listed by itself.
    // The plain user name is not masked.
    return {job.password, QString::fromLatin1(job.password.toUtf8().toBase64()),
            QString::fromLatin1(job.user.toUtf8().toBase64())};
}

// Read position in a message that it refers to but does not own; the bytes must outlive the
// transfer.
struct Upload {
    const QByteArray& bytes;
    qsizetype offset = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* data) {
    auto* upload = static_cast<Upload*>(data);
    // Never more than the buffer holds or than is left. A 40000-byte message and a 16384-byte
    // buffer give 16384, 16384 and 7232; a further call would return 0, which libcurl takes as the
    // end of the data.
    const qsizetype chunk =
        std::min<qsizetype>(qsizetype(size * count), upload->bytes.size() - upload->offset);
    std::copy_n(upload->bytes.constData() + upload->offset, chunk, buffer);
    upload->offset += chunk;
    return size_t(chunk);
}

// libcurl calls this on the thread that runs perform. Message data and raw TLS bytes have other
// types and are dropped, so the body never enters the transcript. The data is not null-terminated,
// hence the copy by size.
int Observe(CURL*, curl_infotype type, char* data, size_t size, void* transcript) {
    auto* into = static_cast<SmtpTranscript*>(transcript);
    const QByteArray text(data, qsizetype(size));
    try {
        if (type == CURLINFO_TEXT)
            into->note(text);
        else if (type == CURLINFO_HEADER_IN)
            into->serverLines(text);
        else if (type == CURLINFO_HEADER_OUT)
            into->clientLines(text);
    } catch (...) {
        // A lost status line must not unwind through libcurl.
    }
    return 0;
}

long CurlTlsMode(TlsMode mode) {
    switch (mode) {
    case TlsMode::Default:
        // TRY goes on in plain text when STARTTLS is not offered; ALL fails the transfer unless
        // TLS is in place.
        return CURLUSESSL_TRY;
    case TlsMode::Abilitato:
        return CURLUSESSL_ALL;
    case TlsMode::Disabilitato:
        break;
    }
    return CURLUSESSL_NONE;
}

void SetConnection(CURL* curl, const MailJob& job, const QByteArray& url) {
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Sends run on worker threads, where libcurl must not use signals for its time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A new connection per send, closed (QUIT) before perform returns.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // At least 1, because libcurl reads 0 as its own default or as no limit, depending on the
    // option. With 60, connecting and each reply may take 60 seconds and the whole transfer 300.
    const long timeout = std::max(1, job.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // Together with the next option this ends a transfer that stays below one byte a second for
    // `timeout` seconds, such as a stalled upload.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    // A server that answers, but only just in time each step, still ends.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5 * timeout);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, CurlTlsMode(job.tls));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
}

// Whom to trust: the job's own CA bundle only, or the system's roots.
void SetTrust(CURL* curl, const QByteArray& caFile) {
    if (caFile.isEmpty())
        return;
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // Without this, a certificate directory built into libcurl could still be searched beside the
    // job's bundle.
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
}

void SetLogin(CURL* curl, const QByteArray& user, const QByteArray& password) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // Limits libcurl to LOGIN; otherwise it would choose among the mechanisms that the server
    // lists.
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
}

StringList RecipientList(const QList<QByteArray>& recipients) {
    curl_slist* list = nullptr;
    // libcurl copies each string into the list, but CURLOPT_MAIL_RCPT keeps just the pointer to
    // the list, so the result must live until perform has returned.
    for (const QByteArray& recipient : recipients)
        list = curl_slist_append(list, recipient.constData());
    return StringList(list);
}

// One SMTP conversation on a connection of its own.
class Attempt {
public:
    // The last argument makes the transcript report a missing STARTTLS in Default mode, the one
    // mode in which the send then goes on without TLS.
    Attempt(const MailJob& job, const ComposedMail& mail, const StatusSink& status)
        : job_(job)
        , mail_(mail)
        , transcript_(status, Secrets(job), job.tls == TlsMode::Default) {}

    bool run(const QByteArray& url, bool withLogin);
    QString error() const { return error_; }
    bool mayPass() const;
    // Both conditions are needed: a wrong password also ends in CURLE_LOGIN_DENIED, and that must
    // not lead to a second send without a login.
    bool refusedForLackOfLogin() const {
        return code_ == CURLE_LOGIN_DENIED && transcript_.authOfferedWithoutLogin();
    }

private:
    void setMessage(CURL* curl, Upload& upload, const StringList& recipients);
    void finish(const char* errorBuffer);

    const MailJob& job_;
    const ComposedMail& mail_;
    SmtpTranscript transcript_;
    CURLcode code_ = CURLE_OK;
    QString error_;
};

// Blocks until the conversation is over. The upload, the recipient list and the error buffer are
// locals here because libcurl holds pointers to them during perform.
bool Attempt::run(const QByteArray& url, bool withLogin) {
    const Easy curl(curl_easy_init());
    if (!curl) {
        error_ = QStringLiteral("The SMTP client could not be set up");
        return false;
    }
    transcript_.say(QStringLiteral("Resolving %1.").arg(job_.host.trimmed()));
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl.get(), CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGFUNCTION, Observe);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGDATA, &transcript_);
    SetConnection(curl.get(), job_, url);
    const QByteArray caFile = job_.caFile.toLocal8Bit();
    SetTrust(curl.get(), caFile);
    const QByteArray user = job_.user.toUtf8();
    const QByteArray password = job_.password.toUtf8();
    if (withLogin)
        SetLogin(curl.get(), user, password);
    Upload upload{mail_.message};
    const StringList recipients = RecipientList(mail_.envelopeRecipients);
    setMessage(curl.get(), upload, recipients);
    code_ = curl_easy_perform(curl.get());
    // Called after code_ is set, since it reads code_ to decide whether there is an error to
    // describe.
    finish(errorBuffer);
    return code_ == CURLE_OK;
}

// The server's own reply decides where there is one; otherwise only what
// lies on this side (a certificate, the settings) cannot pass by waiting.
bool Attempt::mayPass() const {
    // A "450" reply gives true and a "550" gives false, whatever curl's code says. The switch
    // below is reached when the last reply was no failure or none came, as with a refused
    // connection, which falls to the default and may pass.
    if (transcript_.lastReplyFailed())
        return transcript_.lastReply().startsWith(u'4');
    switch (code_) {
    case CURLE_LOGIN_DENIED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_USE_SSL_FAILED:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return false;
    default:
        return true;
    }
}

void Attempt::setMessage(CURL* curl, Upload& upload, const StringList& recipients) {
    // An empty string makes libcurl send the null path <>.
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mail_.envelopeSender.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // Tells libcurl the size in advance, so it can announce it to servers that support the SIZE
    // extension.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(mail_.message.size()));
}

void Attempt::finish(const char* errorBuffer) {
    if (transcript_.connected())
        transcript_.say(QStringLiteral("Disconnected."));
    if (code_ == CURLE_OK)
        return;
    // The buffer stays empty when libcurl has no details; the general text for the code is used
    // then. cleaned masks the secrets here as well, since this text does not pass through say.
    error_ = transcript_.cleaned(
        QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(code_)));
    if (transcript_.lastReplyFailed())
        error_ += QStringLiteral(" (server reply: %1)").arg(transcript_.lastReply());
}

} // namespace

namespace {

MailOutcome Sent(const MailJob& job, const ComposedMail& mail, const QByteArray& url,
                 const StatusSink& status) {
    Attempt attempt(job, mail, status);
    if (attempt.run(url, WantsLogin(job)))
        return {true, {}, false, mail};
    if (!WantsLogin(job) || !attempt.refusedForLackOfLogin())
        return {false, attempt.error(), attempt.mayPass(), mail};
    status(QStringLiteral("The server does not offer AUTH LOGIN: sending without a login."));
    // A new Attempt starts with an empty transcript, so the first refusal cannot colour the error
    // or the mayPass of this one.
    Attempt withoutLogin(job, mail, status);
    const bool ok = withoutLogin.run(url, false);
    // `!ok` is needed because mayPass falls to its default, true, for CURLE_OK as well.
    return {ok, withoutLogin.error(), !ok && withoutLogin.mayPass(), mail};
}

// Gives the code below a sink it can call without a check, since calling an empty function object
// would throw.
StatusSink OrNowhere(const StatusSink& sink) {
    return sink ? sink : [](const QString&) {};
}

} // namespace

MailOutcome SendMail(const MailJob& job, const StatusSink& sink) {
    InitMailLibraries();
    try {
        // The URL is checked before the message is composed, so a bad server name or port is
        // reported ahead of a bad address. Either way the outcome carries no message.
        const QByteArray url = SmtpUrl(job);
        return Sent(job, ComposeMail(job, QDateTime::currentDateTime()), url, OrNowhere(sink));
    } catch (const MailError& error) {
        return {false, OneLine(QString::fromUtf8(error.what())), false, std::nullopt};
    }
}

MailOutcome SendComposed(const MailJob& job, const ComposedMail& mail, const StatusSink& sink) {
    InitMailLibraries();
    try {
        return Sent(job, mail, SmtpUrl(job), OrNowhere(sink));
    } catch (const MailError& error) {
        // Here the message exists already, so it is handed back even when the server settings are
        // unusable, and the caller can try again with others.
        return {false, OneLine(QString::fromUtf8(error.what())), false, mail};
    }
}

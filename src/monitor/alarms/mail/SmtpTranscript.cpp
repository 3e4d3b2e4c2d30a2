#include "SmtpTranscript.h"

#include "OneLine.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Longest text passed on from outside; a server could send far more.
constexpr qsizetype MaxLineLength = 500;

QList<QByteArray> Lines(const QByteArray& text) {
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The command word of a line the client sent; a continuation line of the
// login (Base64, no blank, no colon) yields no known word.
QByteArray Verb(const QByteArray& line) {
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ' ' && line.at(end) != ':')
        ++end;
    return line.left(end).toUpper();
}

// What the status box says when the client sends a command.
QString Announcement(const QByteArray& verb) {
    static const QHash<QByteArray, QString> announcements{
        {"STARTTLS", QStringLiteral("Starting TLS.")},
        {"AUTH", QStringLiteral("Authenticating (AUTH LOGIN).")},
        {"MAIL", QStringLiteral("Sending the message.")},
        {"QUIT", QStringLiteral("Disconnecting.")},
    };
    return announcements.value(verb);
}

} // namespace

SmtpTranscript::SmtpTranscript(StatusSink sink, QStringList secrets, bool wantsStartTls)
    : sink_(std::move(sink))
    , secrets_(std::move(secrets))
    , wantsStartTls_(wantsStartTls) {
    secrets_.removeAll(QString());
    // Lines are masked once made one line, so a secret is looked for in the
    // same form: a tab in a password would otherwise hide it from the mask.
    for (QString& secret : secrets_)
        secret = OneLine(secret);
    // A longer secret may contain a shorter one: mask it whole first.
    std::sort(secrets_.begin(), secrets_.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

void SmtpTranscript::note(const QByteArray& text) {
    // OpenSSL's record-by-record trace ("TLSv1.3 (OUT), TLS handshake, ...")
    // is for debugging; the outcome of the handshake has lines of its own.
    static const QRegularExpression tlsTrace(QStringLiteral("^\\s*TLSv[0-9.]+ \\((IN|OUT)\\)"));
    for (const QByteArray& line : Lines(text)) {
        const QString note = QString::fromUtf8(line);
        if (tlsTrace.match(note).hasMatch())
            continue;
        connected_ = connected_ || note.trimmed().startsWith(QStringLiteral("Connected to "));
        say(note);
    }
}

void SmtpTranscript::serverLines(const QByteArray& text) {
    for (const QByteArray& line : Lines(text)) {
        replyLines_.append(QString::fromUtf8(line));
        // "250-..." goes on, "250 ..." is the reply's last line.
        if (line.size() < 4 || line.at(3) != '-')
            replyComplete();
    }
}

void SmtpTranscript::clientLines(const QByteArray& text) {
    for (const QByteArray& line : Lines(text)) {
        lastVerb_ = Verb(line);
        const QString announcement = Announcement(lastVerb_);
        if (!announcement.isEmpty())
            say(announcement);
    }
}

void SmtpTranscript::say(const QString& line) {
    const QString clean = cleaned(line);
    if (!clean.isEmpty())
        sink_(clean);
}

bool SmtpTranscript::lastReplyFailed() const {
    return lastReply_.startsWith(u'4') || lastReply_.startsWith(u'5');
}

QString SmtpTranscript::cleaned(const QString& text) const {
    QString line = OneLine(text);
    for (const QString& secret : secrets_)
        line.replace(secret, QStringLiteral("********"));
    line = line.trimmed();
    if (line.size() > MaxLineLength)
        line = line.left(MaxLineLength) + QStringLiteral("...");
    return line;
}

void SmtpTranscript::replyComplete() {
    // The goodbye after a failure must not hide the reply that explains it.
    if (lastVerb_ != "QUIT")
        lastReply_ = cleaned(replyLines_.join(u' '));
    if ((lastVerb_ == "EHLO") && replyLines_.first().startsWith(QStringLiteral("250")))
        readCapabilities();
    replyLines_.clear();
}

void SmtpTranscript::readCapabilities() {
    bool startTls = false;
    bool auth = false;
    bool login = false;
    // The first line names the server; the extensions follow, one a line.
    for (qsizetype i = 1; i < replyLines_.size(); ++i) {
        const QStringList words =
            replyLines_.at(i).mid(4).toUpper().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        startTls = startTls || words.first() == QStringLiteral("STARTTLS");
        // Old servers wrote "AUTH=LOGIN"; curl reads both forms.
        if (words.first().startsWith(QStringLiteral("AUTH"))) {
            auth = true;
            login = login || words.contains(QStringLiteral("LOGIN")) ||
                    words.first() == QStringLiteral("AUTH=LOGIN");
        }
    }
    authWithoutLogin_ = auth && !login;
    if (wantsStartTls_ && !startTlsChecked_) {
        startTlsChecked_ = true;
        if (!startTls)
            say(QStringLiteral("The server does not offer STARTTLS: going on without TLS."));
    }
}

/*
 * Feeds SmtpTranscript the two sides of an SMTP dialogue by hand, without a network, and checks
 * what it passes on as status lines and what it keeps as the last reply. Text enters through
 * note(), clientLines() and serverLines(). Order matters: the command given last decides how the
 * next server reply is understood, as the QUIT and NOOP cases show.
 */
#include "monitor/alarms/mail/SmtpTranscript.h"

#include <QTest>

namespace {

const QString Password = QStringLiteral("Segreto-42!");
const QString PasswordBase64 = QString::fromLatin1(Password.toUtf8().toBase64());

// The transcript's callback holds a pointer to this object, so a Listener must stay where it was
// made. The list is declared first and is therefore ready before the transcript that writes to it.
struct Listener {
    QStringList lines;
    SmtpTranscript transcript{
        [this](const QString& line) { lines.append(line); }, {Password, PasswordBase64}, true};
};

// Builds a server's answer to EHLO from names parted by "|". In SMTP a hyphen after the code means
// that more lines follow and a blank marks the last one: "STARTTLS|AUTH PLAIN" gives
// 250-mail.example.com, 250-STARTTLS, 250-AUTH PLAIN and 250 HELP.
QByteArray EhloReply(const QByteArray& extensions) {
    QByteArray reply = "250-mail.example.com\r\n";
    for (const QByteArray& extension : extensions.split('|'))
        reply += "250-" + extension + "\r\n";
    return reply + "250 HELP\r\n";
}

} // namespace

class TestSmtpTranscript : public QObject {
    Q_OBJECT

private slots:
    // Whatever a server or curl says is masked, even the secrets themselves.
    void secretsNeverPass() {
        Listener listener;
        listener.transcript.note("echo " + Password.toUtf8() + "\n");
        listener.transcript.serverLines("535 5.7.8 bad credentials " + PasswordBase64.toLatin1() +
                                        "\r\n");
        // The note reaches the listener, masked. The server's reply is not passed on as a line but
        // kept for lastReply(), where the Base64 form is masked too.
        QCOMPARE(listener.lines, QStringList{QStringLiteral("echo ********")});
        QCOMPARE(listener.transcript.lastReply(),
                 QStringLiteral("535 5.7.8 bad credentials ********"));
        QVERIFY(listener.transcript.lastReplyFailed());
    }

    // A control character in a password is a blank once the line is made
    // one line; the rest of the password must not show around it.
    void passwordWithControlCharacterNeverPasses() {
        // After cleaning, the tab is a blank and the text reads "Segreto 42", which no longer
        // equals the password as given. Masking must find it all the same.
        const QString password = QStringLiteral("Segreto\t42");
        QStringList lines;
        SmtpTranscript transcript([&lines](const QString& line) { lines.append(line); }, {password},
                                  false);
        transcript.note("echo " + password.toUtf8() + "\n");
        transcript.serverLines("535 bad credentials " + password.toUtf8() + "\r\n");
        QCOMPARE(lines, QStringList{QStringLiteral("echo ********")});
        QCOMPARE(transcript.lastReply(), QStringLiteral("535 bad credentials ********"));
    }

    // Only the command word of what the client sends is looked at.
    void clientLinesAreNotForwarded() {
        Listener listener;
        listener.transcript.clientLines("EHLO desk\r\n");
        listener.transcript.clientLines("AUTH LOGIN\r\n");
        listener.transcript.clientLines(PasswordBase64.toLatin1() + "\r\n");
        listener.transcript.clientLines("MAIL FROM:<allarmi@example.com>\r\n");
        listener.transcript.clientLines("QUIT\r\n");
        // EHLO and the Base64 password leave no trace, and the MAIL command shows up without its
        // address.
        QCOMPARE(listener.lines, QStringList({"Authenticating (AUTH LOGIN).",
                                              "Sending the message.", "Disconnecting."}));
    }

    void outsideTextIsOneShortLine() {
        Listener listener;
        // The tab and the escape character become blanks and the ends are trimmed, which gives "a
        // b [31m c". The empty line yields nothing, and of the 2000 letters 500 stay, followed by
        // three dots.
        listener.transcript.note("  a\tb\x1b[31m c  \n\n" + QByteArray(2000, 'x') + "\n");
        QCOMPARE(listener.lines.size(), 2);
        QCOMPARE(listener.lines.at(0), QStringLiteral("a b [31m c"));
        QCOMPARE(listener.lines.at(1), QString(500, u'x') + QStringLiteral("..."));
    }

    // The reason for a failure stays when the client then says goodbye.
    void quitReplyKeepsTheFailure() {
        Listener listener;
        listener.transcript.clientLines("RCPT TO:<nessuno@example.com>\r\n");
        listener.transcript.serverLines("550 5.1.1 User unknown\r\n");
        listener.transcript.clientLines("QUIT\r\n");
        // The reply to QUIT is a success and comes last, yet it must not replace the 550 that
        // explains the failure.
        listener.transcript.serverLines("221 Bye\r\n");
        QCOMPARE(listener.transcript.lastReply(), QStringLiteral("550 5.1.1 User unknown"));
    }

    void capabilities_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("authWithoutLogin");
        QTest::addColumn<bool>("startTlsWarning");
        QTest::newRow("LOGIN listed")
            << QByteArray("EHLO desk") << EhloReply("STARTTLS|AUTH PLAIN LOGIN") << false << false;
        QTest::newRow("old form AUTH=LOGIN")
            << QByteArray("EHLO desk") << EhloReply("STARTTLS|AUTH=LOGIN") << false << false;
        // A login is offered, but not LOGIN. This differs from a server without any AUTH line,
        // where the flag stays false.
        QTest::newRow("AUTH without LOGIN")
            << QByteArray("EHLO desk") << EhloReply("STARTTLS|AUTH PLAIN CRAM-MD5") << true
            << false;
        QTest::newRow("no AUTH, no STARTTLS")
            << QByteArray("EHLO desk") << EhloReply("SIZE 1000|8BITMIME") << false << true;
        // The reply lists AUTH without LOGIN and no STARTTLS, but it answers another command, so
        // it says nothing about capabilities.
        QTest::newRow("not an EHLO reply")
            << QByteArray("NOOP") << EhloReply("AUTH PLAIN") << false << false;
    }

    void capabilities() {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, reply);
        Listener listener;
        listener.transcript.clientLines(command + "\r\n");
        listener.transcript.serverLines(reply);
        QTEST(listener.transcript.authOfferedWithoutLogin(), "authWithoutLogin");
        QTEST(listener.lines.contains(
                  QStringLiteral("The server does not offer STARTTLS: going on without TLS.")),
              "startTlsWarning");
        // A reply of several lines is kept whole as one line, with each line break turned into a
        // single blank.
        QCOMPARE(listener.transcript.lastReply(), QString::fromLatin1(reply).simplified());
    }
};

QTEST_GUILESS_MAIN(TestSmtpTranscript)
#include "tst_SmtpTranscript.moc"

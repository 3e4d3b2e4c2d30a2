/*
 * Checks how a MailJob becomes a message and its envelope, without any network: the mapping of
 * dialog items, the splitting of recipient texts, and the headers, body and refusals of
 * ComposeMail(). Most cases start from the valid Job() and change the fields they are about, with
 * a fixed date so that the result can be compared as text. The helpers take the raw message apart
 * again into unfolded headers, so the checks do not depend on where long lines were folded. The
 * mail libraries are initialised once, before the first test.
 */
#include "monitor/alarms/mail/MailAddresses.h"
#include "monitor/alarms/mail/MailComposition.h"
#include "monitor/alarms/mail/MailError.h"
#include "monitor/alarms/mail/MailJob.h"
#include "monitor/alarms/mail/MailLibraries.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The "à" and "°" are not ASCII, so the subject cannot go into a header without being encoded.
const QString Subject = QStringLiteral("Allarme Temperatura/Umidità 31.5 °C");

MailJob Job() {
    MailJob job;
    job.recipients = QStringLiteral("anna@example.com");
    job.sender = QStringLiteral("allarmi@example.com");
    job.subject = Subject;
    job.body =
        QStringLiteral("Temperatura rilevata:    31.5 °C\r\nUmidità rilevata:        40.0 %");
    return job;
}

// A fixed offset of 3600 s, not the local zone, so the Date header reads +0100 on every machine.
const QDateTime Date(QDate(2026, 3, 14), QTime(13, 48, 20), Qt::OffsetFromUTC, 3600);

// The header section, unfolded: one entry per header.
QStringList Headers(const QByteArray& message) {
    const QString head = QString::fromLatin1(message.left(message.indexOf("\r\n\r\n")));
    QStringList headers;
    for (const QString& line : head.split(QStringLiteral("\r\n"))) {
        // A line starting with a space or tab continues the header before it, so a message must
        // not begin with one: last() needs an entry.
        if (line.startsWith(u' ') || line.startsWith(u'\t'))
            headers.last() += line;
        else
            headers.append(line);
    }
    return headers;
}

QStringList HeaderNames(const QByteArray& message) {
    QStringList names;
    for (const QString& header : Headers(message))
        names.append(header.section(u':', 0, 0));
    return names;
}

// Returns the first header of that name, in any letter case, or a null string. section(u':', 1)
// keeps everything after the first colon, so the colons in "13:48:20" survive.
QString Header(const QByteArray& message, const QString& name) {
    for (const QString& header : Headers(message)) {
        if (header.section(u':', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return header.section(u':', 1).trimmed();
    }
    return {};
}

QByteArrayList Bytes(const QStringList& texts) {
    QByteArrayList bytes;
    for (const QString& text : texts)
        bytes.append(text.toUtf8());
    return bytes;
}

} // namespace

// Needed to store a TlsMode in a test data column; it has to stand at global scope, before the
// first use.
Q_DECLARE_METATYPE(TlsMode)

class TestMailComposition : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitMailLibraries(); }

    void dialogItems_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<TlsMode>("tls");
        QTest::addColumn<bool>("authLogin");
        // An index of -1, nothing selected, must give the same as item 2 and not the Default of
        // item 0.
        QTest::newRow("none selected") << -1 << TlsMode::Disabilitato << false;
        QTest::newRow("0: Default / Nessuna") << 0 << TlsMode::Default << false;
        QTest::newRow("1: Abilitato / Login") << 1 << TlsMode::Abilitato << true;
        QTest::newRow("2: Disabilitato") << 2 << TlsMode::Disabilitato << false;
    }

    void dialogItems() {
        QFETCH(int, item);
        QTEST(TlsModeFromItem(item), "tls");
        QTEST(AuthLoginFromItem(item), "authLogin");
    }

    void recipients_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("addresses");
        const QStringList two{QStringLiteral("anna@example.com"),
                              QStringLiteral("bruno@example.org")};
        QTest::newRow("comma") << "anna@example.com, bruno@example.org" << two;
        QTest::newRow("semicolon") << "anna@example.com;bruno@example.org" << two;
        QTest::newRow("display names")
            << "Anna Rossi <anna@example.com>; Bruno <bruno@example.org>" << two;
        // A comma or semicolon inside quotes is part of the name and must not split the entry; the
        // next row asks the same of comments.
        QTest::newRow("quoted names holding separators")
            << R"("Rossi, Anna" <anna@example.com>;"Bianchi; Bruno" <bruno@example.org>)" << two;
        QTest::newRow("comments") << "anna@example.com (ufficio; sede), bruno@example.org" << two;
        QTest::newRow("empty entries") << " ,anna@example.com,, ;bruno@example.org; " << two;
        // The group's name and its closing semicolon vanish; only the members count.
        QTest::newRow("group") << "Tecnici: anna@example.com, bruno@example.org;" << two;
        QTest::newRow("line break") << "anna@example.com\r\nbruno@example.org" << two;
        // The domain is turned into its ASCII form. That works for domains only; see the local
        // part in refused_data().
        QTest::newRow("international domain")
            << "anna@perché.example" << QStringList{QStringLiteral("anna@xn--perch-fsa.example")};
        // Separators alone give an empty list here, not an error. It is ComposeMail() that refuses
        // it, as the "no recipient" row of refused_data() shows.
        QTest::newRow("nothing") << " ; , " << QStringList();
    }

    void recipients() {
        QFETCH(QString, text);
        QFETCH(QStringList, addresses);
        QCOMPARE(RecipientAddresses(text), Bytes(addresses));
    }

    void message() {
        MailJob job = Job();
        job.recipients = QStringLiteral("\"Rossi, Anna\" <anna@example.com>; bruno@example.org");
        job.sender = QStringLiteral("Allarmi Ventaro <allarmi@example.com>");
        const ComposedMail mail = ComposeMail(job, Date);

        // The envelope carries bare addresses; the display names appear in the headers only.
        QCOMPARE(mail.envelopeSender, QByteArray("allarmi@example.com"));
        QCOMPARE(mail.envelopeRecipients,
                 Bytes({QStringLiteral("anna@example.com"), QStringLiteral("bruno@example.org")}));
        QStringList names = HeaderNames(mail.message);
        // Sorted so that header order does not matter, while a missing, extra or repeated header
        // still fails the comparison.
        names.sort();
        QCOMPARE(names, QStringList({"Content-Transfer-Encoding", "Content-Type", "Date", "From",
                                     "MIME-Version", "Message-Id", "Subject", "To"}));
        QCOMPARE(Header(mail.message, "Date"), QStringLiteral("Sat, 14 Mar 2026 13:48:20 +0100"));
        QCOMPARE(Header(mail.message, "From"),
                 QStringLiteral("Allarmi Ventaro <allarmi@example.com>"));
        // The semicolon typed by the user becomes a comma, the separator mail headers use, and the
        // quotes stay because the name holds a comma.
        QCOMPARE(Header(mail.message, "To"),
                 QStringLiteral("\"Rossi, Anna\" <anna@example.com>, bruno@example.org"));
        QVERIFY(Header(mail.message, "Subject").contains(QStringLiteral("=?UTF-8?")));
        // The part before the @ may differ from run to run, so only its form is checked; the
        // domain is the sender's.
        QVERIFY(QRegularExpression(QStringLiteral("^<[^<>@\\s]+@example\\.com>$"))
                    .match(Header(mail.message, "Message-Id"))
                    .hasMatch());
        QCOMPARE(Header(mail.message, "Content-Type"), QStringLiteral("text/plain; charset=utf-8"));
        QCOMPARE(Header(mail.message, "Content-Transfer-Encoding"),
                 QStringLiteral("quoted-printable"));
    }

    // SMTP needs CR LF everywhere; 7-bit text passes every server.
    void wireForm() {
        MailJob job = Job();
        // Mixes LF, CR LF and a lone CR, and adds a non-ASCII character, a line of a single dot
        // and a line too long to be sent in one piece.
        job.body = QStringLiteral("uno\ndue\r\ntre\rquattro °\n.\n") + QString(200, u'x');
        const QByteArray message = ComposeMail(job, Date).message;
        QVERIFY(!message.contains('\0'));
        for (qsizetype i = 0; i < message.size(); ++i) {
            QVERIFY2(uchar(message.at(i)) < 0x80, "8-bit byte");
            // Both directions are checked: each LF needs a CR before it, and each CR an LF after
            // it, including at the ends of the message.
            if (message.at(i) == '\n')
                QVERIFY2(i > 0 && message.at(i - 1) == '\r', "bare LF");
            if (message.at(i) == '\r')
                QVERIFY2(i + 1 < message.size() && message.at(i + 1) == '\n', "bare CR");
        }
        const QByteArray body = message.mid(message.indexOf("\r\n\r\n") + 4);
        // "°" is C2 B0 in UTF-8, hence =C2=B0. The dot is still single: doubling it belongs to the
        // SMTP transfer, not to the composition.
        QVERIFY(body.startsWith("uno\r\ndue\r\ntre\r\nquattro =C2=B0\r\n.\r\n"));
        // Splitting at LF leaves the CR on each line, so 78 leaves room for the 76 characters
        // quoted-printable allows plus that CR. The 200 x's pass only if they were broken up.
        for (const QByteArray& line : body.split('\n'))
            QVERIFY(line.size() <= 78);
    }

    // Each row hides a Bcc line behind a line break in a different place: subject, display name or
    // address.
    void lineBreaksCannotAddHeaders_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("sender");
        QTest::newRow("subject") << "Allarme\r\nBcc: spia@example.net"
                                 << "allarmi@example.com";
        QTest::newRow("subject, bare LF") << "Allarme\nBcc: spia@example.net"
                                          << "allarmi@example.com";
        QTest::newRow("sender name") << "Allarme"
                                     << "Allarmi\r\nBcc: spia@example.net <allarmi@example.com>";
        QTest::newRow("sender address") << "Allarme"
                                        << "allarmi@example.com\r\nBcc: spia@example.net";
    }

    void lineBreaksCannotAddHeaders() {
        QFETCH(QString, subject);
        QFETCH(QString, sender);
        MailJob job = Job();
        job.subject = subject;
        job.sender = sender;
        const ComposedMail mail = ComposeMail(job, Date);
        // Compares header names only: the injected words may survive inside a value, as long as
        // they do not begin a header. The envelope must not gain a recipient either.
        QVERIFY(!HeaderNames(mail.message).contains(QStringLiteral("Bcc"), Qt::CaseInsensitive));
        QVERIFY(!mail.envelopeSender.contains('\r') && !mail.envelopeSender.contains('\n'));
        QCOMPARE(mail.envelopeRecipients, Bytes({QStringLiteral("anna@example.com")}));
    }

    void emptySender() {
        MailJob job = Job();
        // A blank sender is accepted and gives an empty envelope sender and no From header, unlike
        // "Allarmi Ventaro <>" below, which is refused.
        job.sender = QStringLiteral("  ");
        const ComposedMail mail = ComposeMail(job, Date);
        QVERIFY(mail.envelopeSender.isEmpty());
        QVERIFY(!HeaderNames(mail.message).contains(QStringLiteral("From")));
    }

    void refused_data() {
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("error");
        QTest::newRow("no recipient") << " ; "
                                      << "allarmi@example.com"
                                      << "No recipient address";
        QTest::newRow("sender without address")
            << "anna@example.com"
            << "Allarmi Ventaro <>"
            << "The sender address is not valid: Allarmi Ventaro <>";
        // One address that cannot be sent refuses the whole e-mail, although the other recipient
        // is valid.
        QTest::newRow("recipient's local part not ASCII")
            << "anna@example.com, jürgen@example.com"
            << "allarmi@example.com"
            << "The address is not ASCII and cannot be sent: jürgen@example.com";
        // U+FFFD, the replacement character, is not allowed in an international domain name, so
        // there is no ASCII form to fall back on.
        QTest::newRow("sender's domain no international name")
            << "anna@example.com"
            << "allarmi@ex\uFFFDample.com"
            << "The address is not ASCII and cannot be sent: allarmi@ex\uFFFDample.com";
    }

    void refused() {
        QFETCH(QString, recipients);
        QFETCH(QString, sender);
        QFETCH(QString, error);
        MailJob job = Job();
        job.recipients = recipients;
        job.sender = sender;
        try {
            ComposeMail(job, Date);
            // Reached only when ComposeMail() did not throw.
            QFAIL("composed");
        } catch (const MailError& refusal) {
            // The text is read as UTF-8 because it quotes the offending address, which may hold
            // characters such as "ü".
            QCOMPARE(QString::fromUtf8(refusal.what()), error);
        }
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestMailComposition)
#include "tst_MailComposition.moc"

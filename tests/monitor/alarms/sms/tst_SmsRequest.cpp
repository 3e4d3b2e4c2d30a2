/*
 * Checks the functions that SMS sending is built from: the rules for number and sender, the
 * percent-encoding and addresses of the gateway requests, and the turning of reply bytes into text
 * for display. They take values and return values, so no server, widget or event loop is involved.
 * A method ending in _data fills a table, and the method of the same name without that ending runs
 * once per row and reads the columns by name.
 */
#include "monitor/alarms/sms/SmsGateway.h"
#include "monitor/alarms/sms/SmsReply.h"
#include "monitor/alarms/sms/SmsRules.h"

#include <QTest>
#include <QUrlQuery>

class TestSmsRequest : public QObject {
    Q_OBJECT

private slots:
    void soloCifre_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");

        // Nothing in an empty text breaks the rule, so it counts as digits. The sender rule has
        // the same result for an empty sender.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("all ten digits") << QStringLiteral("0123456789") << true;
        QTest::newRow("blank between digits") << QStringLiteral("39 333") << false;
        QTest::newRow("plus") << QStringLiteral("+39333") << false;
        QTest::newRow("letter") << QStringLiteral("39333a") << false;
        // Only 0 to 9 pass. QChar::isDigit() would accept these and the full-width ones, so it
        // cannot replace the check.
        QTest::newRow("digits of another script") << QStringLiteral("٣٩") << false;
        QTest::newRow("full-width digits") << QStringLiteral("３９") << false;
    }

    void soloCifre() {
        QFETCH(QString, text);
        QTEST(SoloCifre(text), "digits");
    }

    void togliPiu_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("result");

        QTest::newRow("leading plus")
            << QStringLiteral("+393331234567") << QStringLiteral("393331234567");
        // The first character decides: with a plus in front, all of them are removed, and
        // "+39+333+" becomes "39333".
        QTest::newRow("every plus goes") << QStringLiteral("+39+333+") << QStringLiteral("39333");
        // Left unchanged on purpose, so that the digits check can then refuse it.
        QTest::newRow("plus not leading stays")
            << QStringLiteral("39+333") << QStringLiteral("39+333");
        QTest::newRow("empty") << QString() << QString();
    }

    void togliPiu() {
        QFETCH(QString, number);
        QTEST(TogliPiu(number), "result");
    }

    void mittenteValido_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("valid");

        QTest::newRow("Allarme") << QStringLiteral("Allarme") << true;
        QTest::newRow("empty counts as numeric") << QString() << true;
        // "AllarmeSala" has exactly 11 characters, the limit for a sender that is not all digits.
        QTest::newRow("11 alphanumeric") << QStringLiteral("AllarmeSala") << true;
        QTest::newRow("12 alphanumeric") << QStringLiteral("AllarmeSala1") << false;
        QTest::newRow("14 digits") << QStringLiteral("39333123456789") << true;
        QTest::newRow("15 digits") << QStringLiteral("393331234567890") << false;
        // 12 characters would be fine for a number, but the plus makes it alphanumeric, where the
        // limit is 11.
        QTest::newRow("12 with a plus is alphanumeric") << QStringLiteral("+39333123456") << false;
    }

    void mittenteValido() {
        QFETCH(QString, sender);
        QTEST(MittenteValido(sender), "valid");
    }

    void encodeValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");

        QTest::newRow("template text")
            << QStringLiteral("Temperatura: 25.3°C") << QByteArray("Temperatura%3A%2025.3%C2%B0C");
        QTest::newRow("key delimiters") << QStringLiteral("a&b=c") << QByteArray("a%26b%3Dc");
        // The characters that need no escape in a URL; everything else in this table is escaped.
        QTest::newRow("unreserved stay")
            << QStringLiteral("AZaz09-._~") << QByteArray("AZaz09-._~");
        QTest::newRow("plus and comma") << QStringLiteral("+,") << QByteArray("%2B%2C");
        QTest::newRow("line break") << QStringLiteral("\r\n") << QByteArray("%0D%0A");
        // The percent sign is escaped too, as %25. Otherwise a typed "%26" would reach the gateway
        // as "&".
        QTest::newRow("other delimiters")
            << QStringLiteral("/?#[]@!$'()*;%")
            << QByteArray("%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%3B%25");
        // The escapes are made per UTF-8 byte, so one character can give three of them.
        QTest::newRow("three-byte character") << QStringLiteral("€") << QByteArray("%E2%82%AC");
    }

    void encodeValue() {
        QFETCH(QString, value);
        QTEST(SmsGateway::EncodeValue(value), "encoded");
    }

    void baseAddress_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("base");

        // The result ends in exactly one slash, so that a request path can be appended directly.
        QTest::newRow("closing slash kept")
            << QStringLiteral("https://gw.example/") << QStringLiteral("https://gw.example/");
        QTest::newRow("closing slash added") << QStringLiteral("https://gw.example/sms")
                                             << QStringLiteral("https://gw.example/sms/");
        // An empty setting is not an error but selects the built-in server.
        QTest::newRow("empty is the default")
            << QString() << QString::fromLatin1(SmsGateway::DefaultServer);
    }

    void baseAddress() {
        QFETCH(QString, setting);
        QTEST(SmsGateway::BaseAddress(setting), "base");
    }

    // The address keeps every escape as built: nothing is decoded again, and
    // a value with "&" or "=" stays one value.
    void sendRequestKeepsTheEncoding() {
        // The base is given without its closing slash, so this also covers the slash being added
        // before the path.
        const QUrl url = SmsGateway::SendRequest(
            QStringLiteral("https://gw.example"), QStringLiteral("mario"), QStringLiteral("p&ss=1"),
            QStringLiteral("393331234567"), QStringLiteral("Temperatura: 25.3°C\r\nUmidita': 45%"),
            QStringLiteral("Allarme"));
        QCOMPARE(url.toEncoded(), QByteArray("https://gw.example/api/sendsms/plain?user=mario"
                                             "&password=p%26ss%3D1&GSM=393331234567"
                                             "&SMSText=Temperatura%3A%2025.3%C2%B0C%0D%0A"
                                             "Umidita%27%3A%2045%25&sender=Allarme"));
        const QUrlQuery query(url);
        // Five items for five parameters: had the "&" in "p&ss=1" stayed bare, there would be a
        // sixth.
        QCOMPARE(query.queryItems().size(), 5);
        QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded),
                 QStringLiteral("p&ss=1"));
    }

    void creditRequest() {
        // The blank in the user name becomes %20, not a plus, and the null password still leaves
        // "password=" in the address.
        QCOMPARE(SmsGateway::CreditRequest(QStringLiteral("http://127.0.0.1:8080/"),
                                           QStringLiteral("m rossi"), QString())
                     .toEncoded(),
                 QByteArray("http://127.0.0.1:8080/api/command?username=m%20rossi&password="
                            "&cmd=CREDITS"));
    }

    void replyPage_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("text");

        QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray("ID: 42 °") << false
                                    << QStringLiteral("ID: 42 °");
        // The content type is matched without regard to case, and its parameters do not get in the
        // way.
        QTest::newRow("web page") << QByteArray("Text/HTML; charset=UTF-8")
                                  << QByteArray("<b>OK</b>") << true << QStringLiteral("<b>OK</b>");
        // The byte E9 is "é" in Latin-1 but not valid UTF-8 by itself, so the row fails if the
        // quoted charset is ignored.
        QTest::newRow("Latin-1 charset")
            << QByteArray("text/plain; charset=\"ISO-8859-1\"") << QByteArray("credito \xe9")
            << false << QStringLiteral("credito é");
        // The header names no charset, so the one in the page's own meta tag is used. The tag
        // stays in the text.
        QTest::newRow("page naming its charset inside")
            << QByteArray("text/html") << QByteArray("<meta charset=\"iso-8859-1\"><p>\xe9</p>")
            << true << QStringLiteral("<meta charset=\"iso-8859-1\"><p>é</p>");
        // Without a content type the body is treated as plain text, not as a page.
        QTest::newRow("no content type")
            << QByteArray() << QByteArray("OK") << false << QStringLiteral("OK");
    }

    void replyPage() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        const SmsReplyPage page = SmsReply::Page(contentType, body);
        QTEST(page.html, "html");
        QTEST(page.text, "text");
    }

    void longReplyIsCut() {
        // Three times the limit, in one-byte characters, so that the limit in bytes equals the
        // length of the text.
        const QByteArray body(SmsReply::MaxShownBytes * 3, 'x');
        QCOMPARE(SmsReply::Page("text/plain", body).text.size(), SmsReply::MaxShownBytes);
    }

    void httpErrorPage() {
        const SmsReplyPage text = SmsReply::HttpErrorPage(
            500, QStringLiteral("Internal Server Error"), "text/plain", "gateway down");
        QVERIFY(!text.html);
        QCOMPARE(text.text, QStringLiteral("HTTP 500 Internal Server Error\ngateway down"));

        // In a page the status line becomes a paragraph. The reason is escaped because it is
        // inserted into markup, while the body is already markup and is appended as it is.
        const SmsReplyPage page =
            SmsReply::HttpErrorPage(404, QStringLiteral("<Not Found>"), "text/html", "<i>x</i>");
        QVERIFY(page.html);
        QCOMPARE(page.text, QStringLiteral("<p>HTTP 404 &lt;Not Found&gt;</p><i>x</i>"));

        // With neither reason nor body, no blank or line break is left behind the code.
        QCOMPARE(SmsReply::HttpErrorPage(503, QString(), QByteArray(), QByteArray()).text,
                 QStringLiteral("HTTP 503"));
    }
};

// Nothing here needs a window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestSmsRequest)
#include "tst_SmsRequest.moc"

// The cloud account's addresses, replies and sensor code keys, without a
// window or a server.

#include "monitor/cloud/CloudAddress.h"
#include "monitor/cloud/CloudReplies.h"
#include "monitor/cloud/SensorCodeRules.h"

#include <QTest>
#include <QUrlQuery>

// Lets the type be a test column for addColumn() and QFETCH. The macro specializes a Qt template,
// so it has to stay outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<LoginReply>)

namespace {

// Has a path of its own, so the URL tests also show that requests go below that path and not to
// the server's root.
const QString Base = QStringLiteral("http://127.0.0.1:8470/cloud/");

// An accepted login's reply listing `codes`.
QByteArray ListReply(const QStringList& codes) {
    QByteArray list;
    // An empty list marks the first entry, which gets no comma. Codes go in unescaped, so they
    // must not hold quotes or backslashes.
    for (const QString& code : codes)
        list += (list.isEmpty() ? "{\"codice\":\"" : ",{\"codice\":\"") + code.toUtf8() + "\"}";
    return R"({"user_ok":1,"sens_list":[)" + list + "]}";
}

// codes is optional, so an accepted login without a list differs from one with an empty list.
bool operator==(const LoginReply& a, const LoginReply& b) {
    return a.accepted == b.accepted && a.codes == b.codes;
}

} // namespace

// Each _data() slot fills the rows for the slot of the same name. The functions under test take
// plain values and return plain values, so the rows need no setup and do not depend on each other.
class tst_CloudRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void baseAddress_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("base");
        QTest::newRow("as stored") << "https://cloud.example/"
                                   << "https://cloud.example/";
        QTest::newRow("slash added") << " https://cloud.example/v "
                                     << "https://cloud.example/v/";
        QTest::newRow("empty: the reference server") << ""
                                                     << "http://127.0.0.1:8470/";
    }

    void baseAddress() {
        QFETCH(QString, setting);
        QTEST(CloudBase(setting), "base");
    }

    // Every value is one query value, whatever it holds, and comes back
    // unchanged after decoding.
    void valuesCannotChangeTheQuery() {
        // Holds the characters that could split or alter a query: the separators & and =, a plus,
        // a space, a ready-made %20 that must become %2520, and a letter that takes two bytes in
        // UTF-8.
        const QString password = QStringLiteral("a&b=c+d e%20ü");
        const QUrl url = LoginUrl(Base, QStringLiteral("anna&slist=0"), password);
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("http://127.0.0.1:8470/cloud/api/v1/user.php?user=anna%26slist%3D0"
                                "&pass=a%26b%3Dc%2Bd%20e%2520%C3%BC&slist=1"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("pass"), QUrl::FullyDecoded), password);
        // Had the & in the user name gone out as it is, slist would be found twice, with 0 and 1.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("slist")), QStringList{"1"});
    }

    void requests_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        const ReadingValues cold{QStringLiteral("anna"), QStringLiteral("VNT42"),
                                 QStringLiteral("-3.0"), QStringLiteral("100.0")};
        const ReadingValues fahrenheit{QStringLiteral("anna"), QStringLiteral("VNT42"),
                                       QStringLiteral("69.8"), QStringLiteral("48.5")};
        // A check uses the upload's address with both values 0 and check=1 added.
        QTest::newRow("check") << CheckUrl(Base, QStringLiteral("anna"), QStringLiteral("VNT42"))
                               << "api/v1/put.php?user=anna&sens=VNT42&t=0&u=0&check=1";
        QTest::newRow("upload below zero")
            << UploadUrl(Base, cold, 35, 10)
            << "api/v1/put.php?user=anna&sens=VNT42&t=-3.0&u=100.0&tlmax=35&tlmin=10";
        // Values and limits go out without any conversion. The limits are numbers written in their
        // shortest form: 35 stays "35" and 95.5 stays "95.5".
        QTest::newRow("upload in °F, limits as entered")
            << UploadUrl(Base, fahrenheit, 95.5, -4)
            << "api/v1/put.php?user=anna&sens=VNT42&t=69.8&u=48.5&tlmax=95.5&tlmin=-4";
        QTest::newRow("push") << PushUrl(Base, cold)
                              << "api/v1/send_push.php?user=anna&sens=VNT42&t=-3.0&u=100.0";
    }

    void requests() {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        QCOMPARE(url.toString(QUrl::FullyEncoded), Base + expected);
    }

    void aBaseThatIsNoAddressGivesNone() {
        // The bracket of the IPv6 host is never closed, so the base cannot be parsed, and the
        // result must be an invalid URL.
        QVERIFY(!LoginUrl(QStringLiteral("http://[::1/"), QStringLiteral("a"), QStringLiteral("b"))
                     .isValid());
    }

    void loginReplies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<LoginReply>>("reply");
        const auto accepted = [](QStringList codes) {
            return std::optional<LoginReply>(LoginReply{true, std::move(codes)});
        };
        const std::optional<LoginReply> rejected = LoginReply{};
        // Logged in, then out again: the account was accepted.
        const std::optional<LoginReply> noList = LoginReply{true, std::nullopt};
        // No value means the reply could not be understood, which is kept apart from a rejection:
        // user_ok 0 is a rejection, user_ok "yes" is no answer at all.
        const std::optional<LoginReply> none;
        QTest::newRow("codes in order")
            << QByteArray(R"({"user_ok":1,"sens_list":[{"codice":"VNT42"},{"codice":"LAB23"}]})")
            << accepted({"VNT42", "LAB23"});
        // An empty array is still a list: codes holds an empty QStringList here, not nullopt.
        QTest::newRow("user_ok as text")
            << QByteArray(R"({"user_ok":"1","sens_list":[]})") << accepted({});
        QTest::newRow("other keys ignored")
            << QByteArray(R"({"x":[1],"user_ok":1,"sens_list":[{"codice":"VNT42","n":2}]})")
            << accepted({"VNT42"});
        QTest::newRow("rejected") << QByteArray(R"({"user_ok":0})") << rejected;
        // Any number other than 1 rejects the login, also when written as text.
        QTest::newRow("rejected, text") << QByteArray(R"({"user_ok":"2"})") << rejected;
        QTest::newRow("no list") << QByteArray(R"({"user_ok":1})") << noList;
        QTest::newRow("list not an array")
            << QByteArray(R"({"user_ok":1,"sens_list":{"codice":"VNT42"}})") << noList;
        // One bad entry discards the whole list, but the login itself stays accepted.
        QTest::newRow("entry without code")
            << QByteArray(R"({"user_ok":1,"sens_list":[{"code":"VNT42"}]})") << noList;
        QTest::newRow("entry not an object")
            << QByteArray(R"({"user_ok":1,"sens_list":["VNT42"]})") << noList;
        QTest::newRow("code not text")
            << QByteArray(R"({"user_ok":1,"sens_list":[{"codice":42}]})") << noList;
        // The same code repeated, so duplicates are kept and each counts towards the limit.
        const QStringList most(MaxSensorCodes, QStringLiteral("VNT42"));
        QTest::newRow("as many codes as an account holds") << ListReply(most) << accepted(most);
        // A list over the limit is dropped whole, not cut down to MaxSensorCodes.
        QTest::newRow("one code more") << ListReply(most + QStringList{"LAB23"}) << noList;
        const QStringList notCodes{"VNT4",
                                   "VNT422",
                                   "vnt42",
                                   "VNT40",
                                   "VNT12",
                                   "VNTI2",
                                   "VNTO2",
                                   "VNT4 ",
                                   "VNT4\u00c9",
                                   "",
                                   QString(1 << 20, u'A')};
        // LAB23 is valid, so only the second code can cost the reply its list. left(8) keeps the
        // row name of the million-letter code short.
        for (const QString& code : notCodes)
            QTest::addRow("not a code: %s", qPrintable(code.left(8)))
                << ListReply({"LAB23", code}) << noList;
        QTest::newRow("user_ok missing") << QByteArray(R"({"sens_list":[]})") << none;
        QTest::newRow("user_ok not a number") << QByteArray(R"({"user_ok":"yes"})") << none;
        // A JSON true is not taken for 1.
        QTest::newRow("user_ok true") << QByteArray(R"({"user_ok":true})") << none;
        QTest::newRow("not an object") << QByteArray("[1]") << none;
        QTest::newRow("not JSON") << QByteArray("<html>") << none;
        QTest::newRow("empty") << QByteArray() << none;
    }

    void loginReplies() {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<LoginReply>, reply);
        const std::optional<LoginReply> read = ReadLoginReply(body);
        // Compared first because QCOMPARE leaves the function on a mismatch, so read is
        // dereferenced below only when it holds a value.
        QCOMPARE(read.has_value(), reply.has_value());
        if (reply)
            QVERIFY(*read == *reply);
    }

    void checkReplies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<bool>>("accepted");
        QTest::newRow("yes") << QByteArray(R"({"user_ok":1})") << std::optional<bool>(true);
        // A blank before the number in a text is tolerated.
        QTest::newRow("yes, text")
            << QByteArray(R"({"user_ok":" 1"})") << std::optional<bool>(true);
        QTest::newRow("no") << QByteArray(R"({"user_ok":0})") << std::optional<bool>(false);
        // Without user_ok the result is empty, not false, so a caller can tell an unusable reply
        // from a refusal.
        QTest::newRow("missing") << QByteArray("{}") << std::optional<bool>();
        QTest::newRow("empty") << QByteArray() << std::optional<bool>();
    }

    void checkReplies() {
        QFETCH(QByteArray, body);
        QTEST(ReadCheckReply(body), "accepted");
    }

    void codeKeys_data() {
        QTest::addColumn<QChar>("typed");
        // The number of characters already entered. At 4 the key gives the fifth and last
        // character; at 5 the code is full and even a valid letter is refused.
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("entered");
        QTest::newRow("letter upper-cased") << QChar(u'a') << 0 << "A";
        QTest::newRow("capital") << QChar(u'Z') << 4 << "Z";
        QTest::newRow("digit") << QChar(u'2') << 1 << "2";
        QTest::newRow("nine") << QChar(u'9') << 1 << "9";
        for (const char16_t refused : {u'0', u'1', u'I', u'i', u'O', u'o', u'-', u' ', u'é'})
            QTest::addRow("refused U+%04X", unsigned(refused)) << QChar(refused) << 0 << "";
        QTest::newRow("sixth character") << QChar(u'A') << 5 << "";
    }

    void codeKeys() {
        QFETCH(QChar, typed);
        QFETCH(int, length);
        QFETCH(QString, entered);
        const std::optional<QChar> key = SensorCodeKey(typed, length);
        // A refused key has no value and is compared as an empty string.
        QCOMPARE(key ? QString(*key) : QString(), entered);
    }
};

// Creates no GUI application, which is enough because nothing here opens a window.
QTEST_GUILESS_MAIN(tst_CloudRules)
#include "tst_CloudRules.moc"

/*
 * Checks that SecretBox gives back exactly the text it sealed, and nothing at all once the sealed
 * bytes are changed or the machine id differs. protect and unprotect are tested as a pair, since
 * sealing the same text twice gives different bytes and no fixed result could be compared. The
 * variants ending in For take the machine id as an argument, which lets one computer play two.
 */
#include "platform/SecretBox.h"

#include <QtTest>

class tst_SecretBox : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void sealingTwiceGivesDifferentBytes();
    void rejectsAlteredOrForeignBytes_data();
    void rejectsAlteredOrForeignBytes();
    void onlyTheSameMachineReadsItBack();
};

void tst_SecretBox::roundTrip_data() {
    QTest::addColumn<QString>("secret");

    QTest::newRow("ascii") << QStringLiteral("s3cret-Passw0rd");
    QTest::newRow("empty") << QString();
    QTest::newRow("non-ascii") << QStringLiteral("Pässwörd €, 密码 😀");
    // The text has to keep its full length, not end at the first NUL.
    QTest::newRow("embedded nul") << QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    QTest::newRow("long") << QString(10000, u'x');
}

void tst_SecretBox::roundTrip() {
    QFETCH(QString, secret);

    const QByteArray sealed = SecretBox::protect(secret);
    // Every byte array contains the empty one, so the check would fail for an empty secret.
    if (!secret.isEmpty())
        QVERIFY(!sealed.contains(secret.toUtf8()));
    const std::optional<QString> opened = SecretBox::unprotect(sealed);
    QVERIFY(opened.has_value());
    QCOMPARE(*opened, secret);
}

void tst_SecretBox::sealingTwiceGivesDifferentBytes() {
    const QByteArray first = SecretBox::protect(QStringLiteral("same"));
    const QByteArray second = SecretBox::protect(QStringLiteral("same"));
    QVERIFY(first != second);
    QCOMPARE(SecretBox::unprotect(second), std::optional<QString>(QStringLiteral("same")));
}

void tst_SecretBox::rejectsAlteredOrForeignBytes_data() {
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray sealed = SecretBox::protect(QStringLiteral("account password"));
    // Returns a copy with one bit changed at the given index, leaving sealed intact for the next
    // row. Together the rows touch the start, the middle and the end, so no part may go unchecked.
    const auto flipped = [&](qsizetype index) {
        QByteArray altered = sealed;
        altered[index] = char(altered[index] ^ 0x01);
        return altered;
    };
    QTest::newRow("version byte") << flipped(0);
    QTest::newRow("nonce") << flipped(5);
    QTest::newRow("authenticator") << flipped(30);
    QTest::newRow("last byte") << flipped(sealed.size() - 1);
    QTest::newRow("truncated") << sealed.chopped(1);
    QTest::newRow("extended") << sealed + 'x';
    QTest::newRow("empty") << QByteArray();
    // Keeps bytes 0 to 24 only, so the input ends before the authenticator byte flipped at 30.
    QTest::newRow("header only") << sealed.left(25);
    QTest::newRow("plain text") << QByteArray("account password");
    QTest::newRow("zeros") << QByteArray(64, '\0');
}

void tst_SecretBox::rejectsAlteredOrForeignBytes() {
    QFETCH(QByteArray, bytes);

    // Failure is nullopt, not an empty string, because an empty secret is valid and opens to a
    // value of its own.
    QCOMPARE(SecretBox::unprotect(bytes), std::nullopt);
}

// The key mixes in the machine id: what one machine protected, another
// cannot read.
void tst_SecretBox::onlyTheSameMachineReadsItBack() {
    const QByteArray here = "0123456789abcdef0123456789abcdef";
    const QByteArray there = "fedcba9876543210fedcba9876543210";
    const QByteArray sealed = SecretBox::protectFor(QStringLiteral("account password"), here);
    QCOMPARE(SecretBox::unprotectFor(sealed, here),
             std::optional<QString>(QStringLiteral("account password")));
    // The bytes are unaltered and opened just above, so the other id alone causes the refusal.
    QCOMPARE(SecretBox::unprotectFor(sealed, there), std::nullopt);
    // Without a machine id, sealing must throw instead of returning bytes that aren't bound to any
    // machine.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             SecretBox::protectFor(QStringLiteral("x"), QByteArray()));
}

QTEST_GUILESS_MAIN(tst_SecretBox)
#include "tst_SecretBox.moc"

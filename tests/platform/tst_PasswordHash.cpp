/*
 * Checks that PasswordHash::verify accepts a stored value only with the exact password it was made
 * from, and refuses damaged stored values. Each hash is made during the run, because salting makes
 * its bytes differ every time; the tests therefore look only at its prefix and at what verify
 * answers.
 */
#include "platform/PasswordHash.h"

#include <QtTest>

class tst_PasswordHash : public QObject {
    Q_OBJECT

private slots:
    void verifiesOnlyTheSamePassword_data();
    void verifiesOnlyTheSamePassword();
    void saltsEveryHash();
    void rejectsMalformedStoredValue_data();
    void rejectsMalformedStoredValue();
};

void tst_PasswordHash::verifiesOnlyTheSamePassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same") << "Exit-2026"
                          << "Exit-2026" << true;
    QTest::newRow("other case") << "Exit-2026"
                                << "exit-2026" << false;
    QTest::newRow("prefix") << "Exit-2026"
                            << "Exit-202" << false;
    QTest::newRow("empty typed") << "Exit-2026"
                                 << "" << false;
    // An empty password is a valid one: it can be hashed, and then only empty input matches it.
    QTest::newRow("empty password") << ""
                                    << "" << true;
    QTest::newRow("non-ascii") << "Grüße€密"
                               << "Grüße€密" << true;
    // Passwords are compared without folding: ü against u and ß against ss must count as
    // differences.
    QTest::newRow("non-ascii folded") << "Grüße€密"
                                      << "Grusse€密" << false;
    // A lossy 8-bit conversion would turn both into the same bytes.
    QTest::newRow("non-ascii lost") << "Grüße€密"
                                    << "Grüße??" << false;
}

void tst_PasswordHash::verifiesOnlyTheSamePassword() {
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    const QByteArray stored = PasswordHash::hash(password);
    QVERIFY(stored.startsWith("$argon2id$"));
    // With no NUL inside, the value survives being handled as a C string.
    QVERIFY(!stored.contains('\0'));
    QCOMPARE(PasswordHash::verify(stored, typed), accepted);
}

void tst_PasswordHash::saltsEveryHash() {
    const QByteArray first = PasswordHash::hash(QStringLiteral("same"));
    const QByteArray second = PasswordHash::hash(QStringLiteral("same"));
    QVERIFY(first != second);
    // Verifying the second hash shows that its own salt can be recovered from the stored value
    // alone.
    QVERIFY(PasswordHash::verify(second, QStringLiteral("same")));
}

void tst_PasswordHash::rejectsMalformedStoredValue_data() {
    QTest::addColumn<QByteArray>("stored");

    // Made from the same password the test later types, so a refusal can come only from the damage
    // and not from a wrong password.
    const QByteArray valid = PasswordHash::hash(QStringLiteral("secret"));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("not a hash");
    QTest::newRow("the password itself") << QByteArray("secret");
    QTest::newRow("truncated") << valid.chopped(4);
    // Code that reads up to the first NUL would see the intact hash here and accept it, so the
    // full length has to count.
    QTest::newRow("embedded nul") << valid + QByteArray(1, '\0') + "tail";
    QTest::newRow("overlong") << valid + QByteArray(200, 'A');
    // Puts a letter in front of the memory cost, so that it no longer parses as a number. The copy
    // is needed because replace() edits in place and valid is const.
    QTest::newRow("bad parameters") << QByteArray(valid).replace("m=", "m=x");
}

void tst_PasswordHash::rejectsMalformedStoredValue() {
    QFETCH(QByteArray, stored);

    QVERIFY(!PasswordHash::verify(stored, QStringLiteral("secret")));
}

QTEST_GUILESS_MAIN(tst_PasswordHash)
#include "tst_PasswordHash.moc"

/*
 * Checks how the language selector's positions, the language numbers and the log lines map to each
 * other. The selector lists English first while the program's default is Italian, so position and
 * number are not interchangeable, and the conversion is tested both ways. Values outside the range
 * lead back to Italian.
 */
#include "common/lang/Languages.h"

#include <QTest>

class tst_Languages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void selectorAndNames_data() {
        QTest::addColumn<int>("selectorIndex");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("English is the first item")
            << 0 << Language::English << QStringLiteral("Lingua: inglese");
        QTest::newRow("Italian is the second item")
            << 1 << Language::Italian << QStringLiteral("Lingua: italiano");
        QTest::newRow("Spanish is the third item")
            << 2 << Language::Spanish << QStringLiteral("Lingua: spagnolo");
    }

    void selectorAndNames() {
        QFETCH(int, selectorIndex);
        QFETCH(int, language);
        QFETCH(QString, logLine);

        // Converting there and back with the same row shows that the two functions are inverses
        // for the three items.
        QCOMPARE(LanguageForSelectorIndex(selectorIndex), language);
        QCOMPARE(SelectorIndexForLanguage(language), selectorIndex);
        QCOMPARE(LanguageLogLine(language), logLine);
    }

    void outOfRangeFallsBackToItalian() {
        QCOMPARE(LanguageForSelectorIndex(-1), Language::Italian);
        QCOMPARE(LanguageForSelectorIndex(3), Language::Italian);
        // The fallback is 1, Italian's position in the selector, not 0, which would select
        // English.
        QCOMPARE(SelectorIndexForLanguage(0), 1);
        QCOMPARE(SelectorIndexForLanguage(4), 1);
        // Names have no fallback: an unknown number gives an empty text.
        QVERIFY(LanguageName(0).isEmpty());
        QVERIFY(!IsLanguage(0));
        QVERIFY(!IsLanguage(4));
    }
};

QTEST_APPLESS_MAIN(tst_Languages)
#include "tst_Languages.moc"

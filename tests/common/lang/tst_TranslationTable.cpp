/*
 * Checks how a translation table read from JSON answers lookups and how it refuses malformed or
 * missing input. The lookup tests load one fixture, a Qt resource, and query it by section,
 * identifier and language number. The refusal tests write each bad document to a temporary file,
 * so that fromFile() and fromJson() judge the same bytes and the error can be checked for both
 * path and reason. No state passes from one test to the next, so their order does not matter.
 */
#include "common/lang/TranslationTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The data columns and QFETCH work through Qt's metatype system, so TableSection must be declared
// to it before addColumn<TableSection>() is compiled. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TableSection)

namespace {

const QString FixturePath = QStringLiteral(":/lang-fixtures/TFixtureForm.json");

// Loads the table afresh for each caller and returns it by value. A failed load ends the whole
// run, because qFatal() does not return; the dereference is therefore reached only when there is a
// table.
TranslationTable Fixture() {
    QString error;
    auto table = TranslationTable::fromFile(FixturePath, &error);
    if (!table)
        qFatal("%s", qPrintable(error));
    return *table;
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data fills the rows for its
// namesake, which then runs once per row.
class tst_TranslationTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cells_data() {
        QTest::addColumn<TableSection>("section");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");

        QTest::newRow("caption, Italian") << TableSection::Captions << QStringLiteral("ExitBtn")
                                          << Language::Italian << QStringLiteral("Esci");
        QTest::newRow("caption, English") << TableSection::Captions << QStringLiteral("ExitBtn")
                                          << Language::English << QStringLiteral("Exit");
        QTest::newRow("hint, Spanish") << TableSection::Hints << QStringLiteral("ExitBtn")
                                       << Language::Spanish << QStringLiteral("Cerrar el programa");
        QTest::newRow("item list") << TableSection::Items << QStringLiteral("AxValoreMisura")
                                   << Language::English << QStringLiteral("sec,min,hours");
        QTest::newRow("property") << TableSection::Properties
                                  << QStringLiteral("StatusBar1.clockFormat") << Language::English
                                  << QStringLiteral("MM/dd/yyyy hh:mm:ss");
        // From here on the rows expect nothing back. QCOMPARE holds a null and an empty QString to
        // be equal, so these rows do not tell an empty cell from one that was not found.
        QTest::newRow("empty cell stays empty")
            << TableSection::Captions << QStringLiteral("btnFullScreen") << Language::Spanish
            << QString();
        QTest::newRow("dialogs have no fallback")
            << TableSection::Dialogs << QStringLiteral("mtWarning") << Language::Spanish
            << QString();
        QTest::newRow("identifier of another section")
            << TableSection::Hints << QStringLiteral("Label1") << Language::Italian << QString();
        QTest::newRow("unknown identifier")
            << TableSection::Captions << QStringLiteral("Nope") << Language::Italian << QString();
        // A row has three texts, one per language. The numbers 0 and 4 fall just outside that
        // range and must give an empty string, not a neighbouring cell.
        QTest::newRow("language 0")
            << TableSection::Captions << QStringLiteral("ExitBtn") << 0 << QString();
        QTest::newRow("language 4")
            << TableSection::Captions << QStringLiteral("ExitBtn") << 4 << QString();
    }

    void cells() {
        QFETCH(TableSection, section);
        QFETCH(QString, id);
        QFETCH(int, language);
        QFETCH(QString, expected);

        QCOMPARE(Fixture().text(section, id, language), expected);
    }

    void messages_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");

        QTest::newRow("own language")
            << QStringLiteral("strsTemp") << Language::English << QStringLiteral("Temperature");
        // Two leading blanks and one trailing blank must survive, so neither loading nor lookup
        // may trim a text.
        QTest::newRow("blanks kept") << QStringLiteral("strsLimiteTemp") << Language::English
                                     << QStringLiteral("  Tolerated Temperature limit ");
        // Unlike text(), message() replaces an empty cell with the Italian one; this row and the
        // next check that for both other languages.
        QTest::newRow("empty English cell gives Italian")
            << QStringLiteral("strsHIDProductID") << Language::English
            << QStringLiteral("ProductID: ");
        QTest::newRow("empty Spanish cell gives Italian")
            << QStringLiteral("strsHIDProductID") << Language::Spanish
            << QStringLiteral("ProductID: ");
        // ExitBtn does exist as a caption and as a hint, so an empty result shows that message()
        // looks in no other section.
        QTest::newRow("only the strings section holds messages")
            << QStringLiteral("ExitBtn") << Language::English << QString();
        QTest::newRow("unknown identifier")
            << QStringLiteral("strsNope") << Language::English << QString();
    }

    void messages() {
        QFETCH(QString, id);
        QFETCH(int, language);
        QFETCH(QString, expected);

        QCOMPARE(Fixture().message(id, language), expected);
    }

    void rowsOfASection() {
        // The table is kept in a local so that a reference obtained from rows() stays valid while
        // the test reads it.
        const TranslationTable table = Fixture();
        const QList<TranslationRow>& items = table.rows(TableSection::Items);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].id, QStringLiteral("AxValoreMisura"));
        // The texts stand in the order Italian, English, Spanish, so index 2 is the Spanish one.
        QCOMPARE(items[0].texts[2], QStringLiteral("seg,min,horas"));

        // Only membership is checked, so captions can be added to the fixture or reordered without
        // breaking this test.
        QStringList captions;
        for (const TranslationRow& row : table.rows(TableSection::Captions))
            captions << row.id;
        QVERIFY(captions.contains(QStringLiteral("TFixtureForm")));
        QVERIFY(captions.contains(QStringLiteral("PageWeb")));

        // A document may leave sections out: the table still loads, and a section it lacks has no
        // rows.
        const auto empty = TranslationTable::fromJson(R"({"strings": {}})");
        QVERIFY(empty);
        QVERIFY(empty->rows(TableSection::Captions).isEmpty());
    }

    // The reason column holds just a fragment of the error, so the wording around it may change
    // freely.
    void badTablesAreRefused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");

        QTest::newRow("truncated")
            << QByteArray(R"({"captions": {)") << QStringLiteral("not valid JSON");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("not valid JSON");
        QTest::newRow("array at the top")
            << QByteArray("[]") << QStringLiteral("not a JSON object");
        // An unknown section name is an error, since skipping it would silently lose all its
        // texts.
        QTest::newRow("misspelt section")
            << QByteArray(R"({"caption": {}})") << QStringLiteral("unknown section \"caption\"");
        QTest::newRow("section not an object")
            << QByteArray(R"({"hints": ["Esci"]})")
            << QStringLiteral("section \"hints\" is not an object");
        // A row must be an array of exactly three strings. Two texts, four texts, a number among
        // them or a bare string all give the same reason, which names the row and its section.
        QTest::newRow("two texts") << QByteArray(R"({"captions": {"ExitBtn": ["Esci", "Exit"]}})")
                                   << QStringLiteral("row \"ExitBtn\" of \"captions\"");
        QTest::newRow("four texts")
            << QByteArray(R"({"strings": {"strsTemp": ["a", "b", "c", "d"]}})")
            << QStringLiteral("row \"strsTemp\" of \"strings\"");
        QTest::newRow("a number for a text")
            << QByteArray(R"({"captions": {"ExitBtn": ["Esci", "Exit", 3]}})")
            << QStringLiteral("row \"ExitBtn\" of \"captions\"");
        QTest::newRow("a text for a row") << QByteArray(R"({"captions": {"ExitBtn": "Esci"}})")
                                          << QStringLiteral("row \"ExitBtn\" of \"captions\"");
    }

    void badTablesAreRefused() {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TBad.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing flushes the buffered bytes; without it fromFile() could read an incomplete file.
        file.close();

        QString error;
        QVERIFY(!TranslationTable::fromFile(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Parsing the bytes directly must fail too, here with no error string to fill.
        QVERIFY(!TranslationTable::fromJson(json));
    }

    void missingTablesAreRefused_data() {
        QTest::addColumn<QString>("path");

        QTest::newRow("file") << QStringLiteral("no/such/TMainForm.json");
        QTest::newRow("resource") << QStringLiteral(":/lang-fixtures/TNoSuchForm.json");
    }

    void missingTablesAreRefused() {
        QFETCH(QString, path);

        QString error;
        QVERIFY(!TranslationTable::fromFile(path, &error));
        // The path must follow the fixed wording directly, for a plain file and a resource alike.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot read the translation table ") + path),
                 qPrintable(error));
        // The error argument is optional, so a failure without it must still just return no table.
        QVERIFY(!TranslationTable::fromFile(path));
    }
};

// No application object is created, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(tst_TranslationTable)
#include "tst_TranslationTable.moc"

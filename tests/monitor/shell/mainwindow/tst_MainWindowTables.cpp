/*
 * Checks the language tables compiled in under :/lang against a real main window that is built
 * once and shared by the tests. One direction starts at a table row, finds the element it names
 * and compares the row's Italian text with what the element shows; the other starts at the
 * window's children and demands a row for their fixed texts. Further tests pin the shape of the
 * tables, the set of message ids and chosen rows cell by cell. The exit dialog is checked through
 * its table alone. initTestCase must run first, because later tests and one data function read
 * what it loads.
 */
#include "FakeClock.h"
#include "monitor/shell/mainwindow/MainWindowBuilder.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// The only top-level keys a table may have. everyRowHoldsThreeTexts fails on a key outside this
// list, so a new section has to be added here as well.
const QStringList Sections = {QStringLiteral("captions"), QStringLiteral("hints"),
                              QStringLiteral("items"),    QStringLiteral("properties"),
                              QStringLiteral("dialogs"),  QStringLiteral("strings")};

// Gives an empty object both when the resource can't be opened and when its JSON doesn't parse, so
// callers can't tell the two apart. initTestCase only needs to know that something was loaded;
// everyRowHoldsThreeTexts opens the file itself to get at the parse error.
QJsonObject readTable(const QString& window) {
    QFile file(QStringLiteral(":/lang/%1.json").arg(window));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The cells come in the order Italian, English, Spanish. A missing section or id, or a value of
// the wrong JSON type, falls through the chained conversions to an empty list instead of failing,
// so first() and last() may be called only for rows known to hold cells.
QStringList rowOf(const QJsonObject& table, const QString& section, const QString& id) {
    QStringList texts;
    for (const QJsonValue& text : table.value(section).toObject().value(id).toArray()) {
        // A cell that isn't a string turns into an empty text here and looks like a cell left
        // blank on purpose; everyRowHoldsThreeTexts is what tells them apart, with isString().
        texts << text.toString();
    }
    return texts;
}

// The text an element shows as its caption, null for an element that has
// none (edit fields and memos hold the user's values, not captions).
QString shownCaption(const QObject* element, const QWidget* window) {
    // The window's own text is its title, and none of the casts below would find it.
    if (element == window) {
        return window->windowTitle();
    }
    if (const auto* widget = qobject_cast<const QWidget*>(element)) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
        // grandparent. A page's caption belongs to the tab and not to the page, which is why this
        // comes before the casts by type: a group box used as a page reports its tab text, not its
        // title. indexOf() takes a non-const pointer, hence the const_cast.
        const auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(const_cast<QWidget*>(widget)) >= 0) {
            return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(widget)));
        }
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(element)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(element)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(element)) {
        return group->title();
    }
    if (const auto* action = qobject_cast<const QAction*>(element)) {
        return action->text();
    }
    // Other classes are asked for a "caption" property, declared or dynamic. Without one the
    // QVariant is invalid and converts to a null string, which everyShownTextHasARow takes as
    // nothing to translate.
    return element->property("caption").toString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, and calls a
// slot named with the suffix _data before the test of the same name to fill its rows. The tests
// only read the window and the tables, so none depends on what another leaves behind.
class MainWindowTablesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void everyRowHoldsThreeTexts_data();
    void everyRowHoldsThreeTexts();
    void mainTableHoldsEveryMessage();
    void messagesKeepTheirBlanksAndEmptyCells_data();
    void messagesKeepTheirBlanksAndEmptyCells();
    void captionsAndHintsNameElementsOfTheWindow_data();
    void captionsAndHintsNameElementsOfTheWindow();
    void everyShownTextHasARow();
    void stateCaptionsAreNotTranslated();
    void itemsAndPropertiesMatchTheWindow();
    void tellingRowsKeepTheirEmptyCells();
    void exitDialogTableIsComplete();

private:
    QObject* element(const QString& id) const;

    // Declared before form_ and so destroyed after it: the clock handed to BuildMainWindow
    // outlives the form and the form's children.
    FakeClock clock_;
    QMainWindow form_;
    MainWidgets w_;
    QJsonObject main_;
    QJsonObject exit_;
};

// A QVERIFY that fails here makes Qt Test skip the remaining tests, so they can rely on both
// tables having content.
void MainWindowTablesTest::initTestCase() {
    w_ = BuildMainWindow(&form_, clock_);
    main_ = readTable(QStringLiteral("TMainForm"));
    exit_ = readTable(QStringLiteral("TEsciForm"));
    QVERIFY(!main_.isEmpty());
    QVERIFY(!exit_.isEmpty());
}

// findChild() searches all descendants by objectName but not the form itself, so the form's id
// needs its own branch. The method is const, which makes form_ const too; the cast gives callers
// the same pointer type in both cases. An unknown id gives null.
QObject* MainWindowTablesTest::element(const QString& id) const {
    if (id == QLatin1String("TMainForm")) {
        return const_cast<QMainWindow*>(&form_);
    }
    return form_.findChild<QObject*>(id);
}

void MainWindowTablesTest::everyRowHoldsThreeTexts_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << QStringLiteral("TMainForm");
    QTest::newRow("exit dialog") << QStringLiteral("TEsciForm");
}

// The loader refuses a whole table for one malformed row.
void MainWindowTablesTest::everyRowHoldsThreeTexts() {
    QFETCH(QString, window);
    QFile file(QStringLiteral(":/lang/%1.json").arg(window));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    // Parsed again instead of taken from main_ or exit_, so that a syntax error is reported as
    // such.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    const QJsonObject table = document.object();
    for (const QString& section : table.keys()) {
        QVERIFY2(Sections.contains(section), qPrintable(section));
        const QJsonObject rows = table.value(section).toObject();
        // This also catches a section that isn't an object, since toObject() then gives an empty
        // one.
        QVERIFY2(!rows.isEmpty(), qPrintable(section));
        for (const QString& id : rows.keys()) {
            const QJsonArray texts = rows.value(id).toArray();
            // A row that isn't an array counts as size 0 and fails here too. The section/id
            // message, such as captions/btnExit, points to the row.
            QVERIFY2(texts.size() == 3, qPrintable(section + QLatin1Char('/') + id));
            for (const QJsonValue& text : texts) {
                QVERIFY2(text.isString(), qPrintable(section + QLatin1Char('/') + id));
            }
            // In these three sections the Italian cell must have text, while the other two cells
            // may be blank. Rows in items, properties and dialogs may have a blank first cell.
            const bool component = section == QLatin1String("captions") ||
                                   section == QLatin1String("hints") ||
                                   section == QLatin1String("strings");
            QVERIFY2(!component || !texts.first().toString().isEmpty(),
                     qPrintable(section + QLatin1Char('/') + id));
        }
    }
}

void MainWindowTablesTest::mainTableHoldsEveryMessage() {
    // Ids are matched exactly, case included, so odd spellings such as the doubled s in
    // strssSMSInviato must stand in the table just the same.
    const QStringList messages = {QStringLiteral("strsAggiornamento"),
                                  QStringLiteral("strsAllarme"),
                                  QStringLiteral("strsDataOra"),
                                  QStringLiteral("strsEmailInviata"),
                                  QStringLiteral("strsErrore"),
                                  QStringLiteral("strsGetHelp"),
                                  QStringLiteral("strsHIDProdotto"),
                                  QStringLiteral("strsHIDProductID"),
                                  QStringLiteral("strsHIDProduttore"),
                                  QStringLiteral("strsHIDSeriale"),
                                  QStringLiteral("strsHIDVendorID"),
                                  QStringLiteral("strsHIDVersione"),
                                  QStringLiteral("strsInstallaPDF"),
                                  QStringLiteral("strsLimiteTemp"),
                                  QStringLiteral("strsMessaggiInAttesa"),
                                  QStringLiteral("strsMessaggioInAttesa"),
                                  QStringLiteral("strsNoAcq"),
                                  QStringLiteral("strsPushInviata"),
                                  QStringLiteral("strsRilevata"),
                                  QStringLiteral("strsRiprovaEmail"),
                                  QStringLiteral("strssSMSInviato"),
                                  QStringLiteral("strsStartAcq"),
                                  QStringLiteral("strsStatoConnesso"),
                                  QStringLiteral("strsStatoDisconnesso"),
                                  QStringLiteral("strsStatoInFunz"),
                                  QStringLiteral("strsStopAcq"),
                                  QStringLiteral("strsSuperataSoglia"),
                                  QStringLiteral("strsSuperateSoglie"),
                                  QStringLiteral("strsTemp"),
                                  QStringLiteral("strsTempUmi"),
                                  QStringLiteral("strsTitoloGrafico_T"),
                                  QStringLiteral("strsTitoloGrafico_T_U"),
                                  QStringLiteral("strsTitoloGrafico_U"),
                                  QStringLiteral("strsUmi"),
                                  QStringLiteral("strsUserPassInvalid"),
                                  QStringLiteral("strsFileNonTrovato"),
                                  QStringLiteral("strsServerNonRaggiungibile"),
                                  QStringLiteral("strsRispostaServerNonValida"),
                                  QStringLiteral("strsNoValidEmail2"),
                                  QStringLiteral("strsValoriRange"),
                                  QStringLiteral("strsTempSuperata"),
                                  QStringLiteral("strsUmiSuperata"),
                                  QStringLiteral("strsTempUmiSuperata"),
                                  QStringLiteral("strsLetturaPersa"),
                                  QStringLiteral("strsSensoreSilenzioso"),
                                  QStringLiteral("strsSensoreDiNuovo"),
                                  QStringLiteral("strsTempSopraLimite"),
                                  QStringLiteral("strsTempSottoLimite"),
                                  QStringLiteral("strsUmiSopraLimite"),
                                  QStringLiteral("strsUmiSottoLimite")};
    const QJsonObject strings = main_.value(QStringLiteral("strings")).toObject();
    for (const QString& id : messages) {
        QVERIFY2(strings.contains(id), qPrintable(id));
    }
    // The loop names an id missing from the table; the equal size then rules out extra ones.
    // Together they pin the exact set, so a new message must be entered both here and in the
    // table. An id listed twice here would break the count.
    QCOMPARE(strings.size(), messages.size());
}

void MainWindowTablesTest::messagesKeepTheirBlanksAndEmptyCells_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("texts");
    // QString() stands for a blank cell: QString compares null and empty as equal, so it matches
    // "" in the JSON.
    QTest::newRow("identifiers stay Italian")
        << QStringLiteral("strsHIDProductID")
        << QStringList({QStringLiteral("ProductID: "), QString(), QString()});
    QTest::newRow("two leading blanks in English")
        << QStringLiteral("strsLimiteTemp")
        << QStringList({QStringLiteral(" Limite di Temperatura tollerato "),
                        QStringLiteral("  Tolerated Temperature limit "),
                        QStringLiteral(" Limite de Temperatura tolerado ")});
    QTest::newRow("joined on both sides")
        << QStringLiteral("strsSuperataSoglia")
        << QStringList({QStringLiteral(" ha superato la soglia impostata "),
                        QStringLiteral(" has exceeded the threshold set "),
                        QStringLiteral(" ha superado el umbral establecido ")});
    QTest::newRow("initial state") << QStringLiteral("strsStatoDisconnesso")
                                   << QStringList({QStringLiteral("Stato: Disconnesso"),
                                                   QStringLiteral("Status: Disconnected"),
                                                   QStringLiteral("Estado: Desconectado")});
}

// The comparison is exact, so a trimmed or doubled blank fails. In the row joined on both sides,
// losing the outer blanks would run the message into the text put before and after it.
void MainWindowTablesTest::messagesKeepTheirBlanksAndEmptyCells() {
    QFETCH(QString, id);
    QFETCH(QStringList, texts);
    QCOMPARE(rowOf(main_, QStringLiteral("strings"), id), texts);
}

void MainWindowTablesTest::captionsAndHintsNameElementsOfTheWindow_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("id");
    for (const QString& section : {QStringLiteral("captions"), QStringLiteral("hints")}) {
        for (const QString& id : main_.value(section).toObject().keys()) {
            // One test row per table row, tagged for example "captions btnFullScreen", so a
            // failure names the entry and the remaining ones still run. The ids come from main_
            // itself, which is why rowOf() finds them again in the test.
            QTest::addRow("%s %s", qPrintable(section), qPrintable(id)) << section << id;
        }
    }
}

// The window is made with its Italian texts, so each row's Italian text is
// what its element shows before any switch.
void MainWindowTablesTest::captionsAndHintsNameElementsOfTheWindow() {
    QFETCH(QString, section);
    QFETCH(QString, id);
    QObject* named = element(id);
    // Catches a row whose element was renamed or removed, and keeps the null pointer from the
    // calls below.
    QVERIFY(named);
    const QString italian = rowOf(main_, section, id).first();
    if (section == QLatin1String("captions")) {
        QCOMPARE(shownCaption(named, &form_), italian);
    } else {
        // Read as a property because widgets and actions both have toolTip but share no base class
        // that declares it. isValid() separates an object without tool tips from one whose tool
        // tip is empty.
        QVERIFY(named->property("toolTip").isValid());
        QCOMPARE(named->property("toolTip").toString(), italian);
    }
}

// A caption or tool tip without a row would stay Italian in every language.
void MainWindowTablesTest::everyShownTextHasARow() {
    // These show a value or a state, which the window sets again after a
    // switch; a row would overwrite it with its designed text.
    const QStringList showValues = {
        QStringLiteral("RDbutton"),   QStringLiteral("btnLogin"), QStringLiteral("LblTemp"),
        QStringLiteral("LblRH"),      QStringLiteral("LblDP"),    QStringLiteral("LbLTP"),
        QStringLiteral("LblRitardo"), QStringLiteral("LblCal"),   QStringLiteral("LblAutoSaveTime"),
        QStringLiteral("Label12"),    QStringLiteral("Label15"),  QStringLiteral("Label18")};
    // Rows are looked up by objectName in both sections; the names in showValues are let off both
    // checks.
    const QJsonObject captions = main_.value(QStringLiteral("captions")).toObject();
    const QJsonObject hints = main_.value(QStringLiteral("hints")).toObject();
    for (QObject* child : form_.findChildren<QObject*>()) {
        const QString name = child->objectName();
        // A row can't refer to an object without a name, and names starting with qt_ belong to
        // helper objects that Qt creates inside its own widgets.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            continue;
        }
        const bool fixed = !showValues.contains(name);
        if (fixed && !shownCaption(child, &form_).isEmpty() && !captions.contains(name)) {
            QFAIL(qPrintable(QStringLiteral("no caption row for ") + name));
        }
        // An action without a tool tip of its own shows its text as one.
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->toolTip().isEmpty() && fixed && !hints.contains(name)) {
            QFAIL(qPrintable(QStringLiteral("no hint row for ") + name));
        }
    }
}

void MainWindowTablesTest::stateCaptionsAreNotTranslated() {
    const QJsonObject captions = main_.value(QStringLiteral("captions")).toObject();
    // "Start"/"Stop" and "Login"/"Logout" are what the handlers test.
    QVERIFY(!captions.contains(QStringLiteral("RDbutton")));
    // everyShownTextHasARow merely tolerates a missing row for these two buttons; here a row is
    // forbidden, since a translated caption would no longer equal the words compared.
    QVERIFY(!captions.contains(QStringLiteral("btnLogin")));
}

void MainWindowTablesTest::itemsAndPropertiesMatchTheWindow() {
    QStringList measures;
    for (int i = 0; i < w_.AxValoreMisura->count(); ++i) {
        measures << w_.AxValoreMisura->itemText(i);
    }
    // An items cell holds the whole list of a combo box, joined with commas in the order of its
    // entries: "sec,min,hours" stands for three. The Italian cell is compared with the entries the
    // window really has, so adding or reordering one there means changing the table too.
    QCOMPARE(rowOf(main_, QStringLiteral("items"), QStringLiteral("AxValoreMisura")),
             QStringList({measures.join(QLatin1Char(',')), QStringLiteral("sec,min,hours"),
                          QStringLiteral("seg,min,horas")}));

    const QJsonObject properties = main_.value(QStringLiteral("properties")).toObject();
    int present = 0;
    for (const QString& id : properties.keys()) {
        const QStringList path = id.split(QLatin1Char('.'));
        // An id is element.property: "AdvOfficeStatusBar1.clockFormat" gives the object
        // AdvOfficeStatusBar1 and its property clockFormat. The size check keeps path[0] and
        // path[1] in range and rejects ids with no dot or more than one.
        QCOMPARE(path.size(), 2);
        QObject* named = element(path[0]);
        if (!named) {
            continue; // a dialog made by its owner when it is needed
        }
        ++present;
        const QVariant value = named->property(path[1].toLatin1().constData());
        QVERIFY2(value.isValid(), qPrintable(id));
        QCOMPARE(value.toString(), rowOf(main_, QStringLiteral("properties"), id).first());
    }
    // Elements that aren't found are skipped above, so a renamed one would go unnoticed without
    // this count. It must change when a property row for an element of the window is added or
    // removed.
    QCOMPARE(present, 5);
}

// These rows pin cells that are blank on purpose, so nobody fills them with a copy of another
// language. The doubled ampersand in "Web && App" is how Qt writes a literal one; a single & would
// mark a shortcut key.
void MainWindowTablesTest::tellingRowsKeepTheirEmptyCells() {
    const QString captions = QStringLiteral("captions");
    QCOMPARE(rowOf(main_, captions, QStringLiteral("AdvPageWeb")),
             QStringList({QStringLiteral("Web && App"), QString(), QString()}));
    QCOMPARE(rowOf(main_, captions, QStringLiteral("AdvPageHelp")),
             QStringList({QStringLiteral("Help"), QString(), QString()}));
    QCOMPARE(rowOf(main_, captions, QStringLiteral("btnFullScreen")),
             QStringList({QStringLiteral("Chiudi FullScreen"), QStringLiteral("Close FullScreen"),
                          QString()}));
    QCOMPARE(rowOf(main_, QStringLiteral("properties"),
                   QStringLiteral("AdvOfficeStatusBar1.clockFormat")),
             QStringList({QStringLiteral("dd/MM/yyyy hh:mm:ss"),
                          QStringLiteral("MM/dd/yyyy hh:mm:ss"), QString()}));
    QCOMPARE(rowOf(main_, QStringLiteral("dialogs"), QStringLiteral("mbYes")),
             QStringList({QStringLiteral("&Si"), QStringLiteral("&Yes"), QString()}));
    // The Spanish cell is blank throughout this section. The mbYes check above already fails if
    // the section is missing, a case in which this loop would run zero times and pass.
    for (const QString& id : main_.value(QStringLiteral("dialogs")).toObject().keys()) {
        QCOMPARE(rowOf(main_, QStringLiteral("dialogs"), id).last(), QString());
    }
}

void MainWindowTablesTest::exitDialogTableIsComplete() {
    QStringList captions = exit_.value(QStringLiteral("captions")).toObject().keys();
    // Sorting is by character code, capitals before small letters: TEsciForm comes before
    // btAnnula, and btAnnula before btnExit because A sorts before n. The expected list has to
    // follow that order, and a row added to the table has to be added here too.
    captions.sort();
    QCOMPARE(captions, QStringList({QStringLiteral("ChkExitPassword"), QStringLiteral("TEsciForm"),
                                    QStringLiteral("btAnnula"), QStringLiteral("btnExit"),
                                    QStringLiteral("btnIcon"), QStringLiteral("btnReset")}));
    // A single key needs no sorting. Its id, ExitPassword, has no row in captions: an element may
    // have a hint without a caption.
    QCOMPARE(exit_.value(QStringLiteral("hints")).toObject().keys(),
             QStringList({QStringLiteral("ExitPassword")}));
    QStringList strings = exit_.value(QStringLiteral("strings")).toObject().keys();
    strings.sort();
    QCOMPARE(strings,
             QStringList({QStringLiteral("strsNoPassword"), QStringLiteral("strsWrongPasswordApp"),
                          QStringLiteral("strsWrongPasswordPref"),
                          QStringLiteral("strsWrongPasswordReset")}));
    QCOMPARE(rowOf(exit_, QStringLiteral("captions"), QStringLiteral("TEsciForm")),
             QStringList({QStringLiteral("Sei sicuro di volere uscire?"),
                          QStringLiteral("Are you sure you want to quit?"),
                          QStringLiteral("¿Esta seguro de que desea salir?")}));
}

// The macro's main() creates the application object before the test object. That order is needed
// because form_ is a widget and is constructed along with the test. The .moc include below is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTablesTest)
#include "tst_MainWindowTables.moc"

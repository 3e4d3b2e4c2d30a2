/*
 * Checks how SiLang puts the texts of a translation table into a live window. A fixture form holds
 * an element of each kind the tables cover, built in Italian; a test switches the language through
 * a GestioneLingua and reads back what the elements show. Table keys are matched to object names,
 * so the names given while building the form have to agree with the fixture tables. Further tests
 * cover user values, child dialogs, windows opened late and the end of the dispatcher before its
 * windows.
 */
#include "common/lang/SiLang.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Loads the table stored in the test's resources under the window's class name. A table that
// cannot be read ends the whole run with its error, since the tests after it would only fail for
// the wrong reason.
TranslationTable Fixture(const QString& window) {
    QString error;
    auto table =
        TranslationTable::fromFile(QStringLiteral(":/lang-fixtures/%1.json").arg(window), &error);
    if (!table)
        qFatal("%s", qPrintable(error));
    return *table;
}

// Gives an element the object name its table key refers to, and adds it to the parent's layout if
// there is one. The cast lets objects that are not widgets pass through with just their name.
template <typename T> T* Named(QWidget* parent, const QString& name, T* element) {
    element->setObjectName(name);
    if (auto* widget = qobject_cast<QWidget*>(element); widget && parent && parent->layout())
        parent->layout()->addWidget(widget);
    return element;
}

} // namespace

// Stands in for the thermometer gauge: a widget whose caption is a property.
class FakeGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    using QWidget::QWidget;
    QString caption() const { return caption_; }
    // Being the property's WRITE function, this is reached through the property system by name,
    // without SiLang having to know the class.
    void setCaption(const QString& caption) { caption_ = caption; }

private:
    QString caption_;
};

// A window with one element of every kind the tables translate, built in
// Italian as the windows are designed.
class TFixtureForm : public QWidget {
    Q_OBJECT

public:
    // Builds every element with its Italian text first and creates the translator last. With a
    // switch already made, SiLang applies the active language while it is being constructed, so
    // elements added later would miss it.
    explicit TFixtureForm(GestioneLingua* dispatcher) {
        setWindowTitle(QStringLiteral("Finestra di prova"));
        new QVBoxLayout(this);
        exitBtn = Named(this, QStringLiteral("ExitBtn"), new QPushButton(QStringLiteral("Esci")));
        exitBtn->setToolTip(QStringLiteral("Chiudi il programma"));
        // The fixture table has no Spanish text for this one, which the tests on empty cells
        // depend on.
        fullScreen = Named(this, QStringLiteral("btnFullScreen"),
                           new QPushButton(QStringLiteral("Chiudi FullScreen")));
        label1 =
            Named(this, QStringLiteral("Label1"), new QLabel(QStringLiteral("Tempo Trascorso")));
        limits =
            Named(this, QStringLiteral("GroupLimiti"), new QGroupBox(QStringLiteral("Limiti")));
        // The group needs its layout before Named() is called with it, or the two elements below
        // would not be placed.
        new QVBoxLayout(limits);
        editLimite =
            Named(limits, QStringLiteral("EditLimite"), new QLineEdit(QStringLiteral("27.5")));
        lblValore =
            Named(limits, QStringLiteral("LblValore"), new QLabel(QStringLiteral("21.4 °C")));
        pages = Named(this, QStringLiteral("Ribbon"), new QTabWidget);
        // No parent is passed because addTab() takes the page over. The caption belongs to the tab
        // widget, yet its key is the page's object name.
        pages->addTab(Named(nullptr, QStringLiteral("PageAcquisizione"), new QWidget),
                      QStringLiteral("Acquisizione"));
        pages->addTab(Named(nullptr, QStringLiteral("PageWeb"), new QWidget),
                      QStringLiteral("Web && App"));
        gauge = Named(this, QStringLiteral("vrThermoMeterTemp"), new FakeGauge);
        gauge->setCaption(QStringLiteral("Gradi"));
        interval = Named(this, QStringLiteral("AxValoreMisura"), new QComboBox);
        interval->addItems({QStringLiteral("sec"), QStringLiteral("min"), QStringLiteral("ore")});
        // The last item is chosen so that a translation which rebuilt the list and fell back to
        // the first item would be noticed.
        interval->setCurrentIndex(2);
        memo = Named(this, QStringLiteral("MemoTemplate"),
                     new QPlainTextEdit(QStringLiteral("Il mio testo")));
        statusBar = Named(this, QStringLiteral("StatusBar1"), new QStatusBar);
        // QStatusBar has no such property, so this creates a dynamic one; the table can translate
        // it like a declared one.
        statusBar->setProperty("clockFormat", QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        trayMenu = new QMenu(this);
        esci1 = trayMenu->addAction(QStringLiteral("Esci"));
        // An action is not a widget, so it is named directly and found among the form's objects by
        // that name.
        esci1->setObjectName(QStringLiteral("Esci1"));
        esci1->setToolTip(QStringLiteral("Esci dal programma"));

        // LblValore is listed as excluded: it is a label like Label1, but it shows a value that a
        // language switch must not overwrite.
        siLang1 = new SiLang(this, Fixture(QStringLiteral("TFixtureForm")), dispatcher,
                             {QStringLiteral("LblValore")});
    }

    // What the element named by the key shows; ".hint" reads its tool tip.
    QString shown(const QString& key) const {
        // One reader per table key, because each kind of element keeps its text elsewhere: a tab
        // page's in the tab widget, a gauge's in a property, a window's in its title.
        const QHash<QString, std::function<QString()>> readers = {
            {"TFixtureForm", [&] { return windowTitle(); }},
            {"ExitBtn", [&] { return exitBtn->text(); }},
            {"ExitBtn.hint", [&] { return exitBtn->toolTip(); }},
            {"btnFullScreen", [&] { return fullScreen->text(); }},
            {"Label1", [&] { return label1->text(); }},
            {"GroupLimiti", [&] { return limits->title(); }},
            {"PageAcquisizione", [&] { return pages->tabText(0); }},
            {"PageWeb", [&] { return pages->tabText(1); }},
            {"vrThermoMeterTemp", [&] { return gauge->caption(); }},
            {"Esci1", [&] { return esci1->text(); }},
            {"Esci1.hint", [&] { return esci1->toolTip(); }},
            {"AxValoreMisura",
             [&] {
                 QStringList items;
                 for (int i = 0; i < interval->count(); ++i)
                     items << interval->itemText(i);
                 // Joining the items lets a whole list be compared as one string, such as
                 // "sec,min,hours".
                 return items.join(QLatin1Char(','));
             }},
            {"StatusBar1.clockFormat",
             [&] { return statusBar->property("clockFormat").toString(); }},
        };
        // A key missing from the map yields an empty function, and calling that throws, so a
        // mistyped row does not pass unnoticed.
        return readers.value(key)();
    }

    QPushButton* exitBtn;
    QPushButton* fullScreen;
    QLabel* label1;
    QGroupBox* limits;
    QLineEdit* editLimite;
    QLabel* lblValore;
    QTabWidget* pages;
    FakeGauge* gauge;
    QComboBox* interval;
    QPlainTextEdit* memo;
    QStatusBar* statusBar;
    QMenu* trayMenu;
    QAction* esci1;
    SiLang* siLang1;
};

// A dialog owned by the form, with a translator of its own and an element of
// the same name as one of the form's, which has no English text in its table.
class TFixtureDialog : public QDialog {
    Q_OBJECT

public:
    // The owner becomes the Qt parent, which puts the dialog's elements among the form's
    // descendants. That is what makes the shared name Label1 a real test.
    TFixtureDialog(QWidget* owner, GestioneLingua* dispatcher)
        : QDialog(owner) {
        setWindowTitle(QStringLiteral("Dialogo di prova"));
        label1 = new QLabel(QStringLiteral("Etichetta del dialogo"), this);
        label1->setObjectName(QStringLiteral("Label1"));
        siLang1 = new SiLang(this, Fixture(QStringLiteral("TFixtureDialog")), dispatcher);
    }

    QLabel* label1;
    SiLang* siLang1;
};

class tst_SiLang : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the switches to make in order, the key of one element and the text it should
    // show at the end.
    void elementsAfterSwitches_data() {
        QTest::addColumn<QList<int>>("switches");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("expected");

        // The form starts in Italian, so a single switch goes from Italian to that language, and
        // the pairs test what a second switch does to the result of the first.
        const QList<int> en{Language::English};
        const QList<int> es{Language::Spanish};
        const QList<int> enEs{Language::English, Language::Spanish};
        const QList<int> enIt{Language::English, Language::Italian};

        QTest::newRow("window title") << en << "TFixtureForm"
                                      << "Test window";
        QTest::newRow("button") << en << "ExitBtn"
                                << "Exit";
        QTest::newRow("button, Spanish") << es << "ExitBtn"
                                         << "Salir";
        QTest::newRow("button, back to Italian") << enIt << "ExitBtn"
                                                 << "Esci";
        QTest::newRow("label") << en << "Label1"
                               << "Elapsed Time";
        QTest::newRow("group box") << es << "GroupLimiti"
                                   << "Limites";
        QTest::newRow("tab page") << en << "PageAcquisizione"
                                  << "Acquisition";
        // With no English text the caption stays as designed. The doubled ampersand is Qt's way to
        // show a single one and must survive unchanged.
        QTest::newRow("tab page without translation") << en << "PageWeb"
                                                      << "Web && App";
        QTest::newRow("menu action") << es << "Esci1"
                                     << "Salir";
        QTest::newRow("caption property") << en << "vrThermoMeterTemp"
                                          << "Degrees";
        QTest::newRow("button hint") << en << "ExitBtn.hint"
                                     << "Close the program";
        QTest::newRow("action hint") << es << "Esci1.hint"
                                     << "Salir del programa";
        QTest::newRow("item list") << en << "AxValoreMisura"
                                   << "sec,min,hours";
        // The entries are translated one by one: "min" reads the same in all three languages,
        // while its neighbours change.
        QTest::newRow("item list, Spanish") << es << "AxValoreMisura"
                                            << "seg,min,horas";
        QTest::newRow("property") << en << "StatusBar1.clockFormat"
                                  << "MM/dd/yyyy hh:mm:ss";
        QTest::newRow("property, back to Italian") << enIt << "StatusBar1.clockFormat"
                                                   << "dd/MM/yyyy hh:mm:ss";
        // An empty cell keeps whatever the element shows at that moment.
        QTest::newRow("empty Spanish cell after English keeps English") << enEs << "btnFullScreen"
                                                                        << "Close FullScreen";
        // The same empty cell as above with another history: without English in between, the
        // Italian text is what stays.
        QTest::newRow("empty Spanish cell after Italian keeps Italian") << es << "btnFullScreen"
                                                                        << "Chiudi FullScreen";
        // The rule for empty cells holds for properties too, so the clock keeps the English order
        // of month and day after the switch to Spanish.
        QTest::newRow("empty Spanish property cell keeps the last format")
            << enEs << "StatusBar1.clockFormat"
            << "MM/dd/yyyy hh:mm:ss";
    }

    void elementsAfterSwitches() {
        QFETCH(QList<int>, switches);
        QFETCH(QString, element);
        QFETCH(QString, expected);

        // The dispatcher is declared first and so outlives the form.
        GestioneLingua dispatcher;
        TFixtureForm form(&dispatcher);
        for (int language : switches)
            dispatcher.setActiveLanguage(language);

        QCOMPARE(form.shown(element), expected);
    }

    // The line edit and the memo hold what the user typed and are left alone because of their
    // kind; LblValore is left alone because its name was excluded.
    void userValuesAndExcludedElementsAreNeverTranslated() {
        GestioneLingua dispatcher;
        TFixtureForm form(&dispatcher);

        // Italian comes last, since going back to the original language could also restore a
        // designed text over a user's value.
        for (int language : {Language::English, Language::Spanish, Language::Italian}) {
            dispatcher.setActiveLanguage(language);
            QCOMPARE(form.editLimite->text(), QStringLiteral("27.5"));
            QCOMPARE(form.memo->toPlainText(), QStringLiteral("Il mio testo"));
            QCOMPARE(form.lblValore->text(), QStringLiteral("21.4 °C"));
        }
    }

    void itemListsKeepTheChoice() {
        GestioneLingua dispatcher;
        TFixtureForm form(&dispatcher);
        // A handler on this signal would take a change of language for a change of the user's
        // choice. A refill that let the index go to -1 and back would be counted here.
        QSignalSpy indexChanges(form.interval, &QComboBox::currentIndexChanged);

        dispatcher.setActiveLanguage(Language::English);

        QCOMPARE(form.interval->currentIndex(), 2);
        QCOMPARE(form.interval->currentText(), QStringLiteral("hours"));
        QCOMPARE(indexChanges.count(), 0);
    }

    void everyWindowSwitchesAndIsToldOncePerSwitch() {
        GestioneLingua dispatcher;
        TFixtureForm main(&dispatcher);
        TFixtureForm other(&dispatcher);
        QSignalSpy mainChanges(main.siLang1, &SiLang::ChangeLanguage);
        QSignalSpy otherChanges(other.siLang1, &SiLang::ChangeLanguage);
        QString otherSeenByMainHandler;
        // The handler of the first window reads a button of the second, which shows whether the
        // second had its new texts by then.
        connect(main.siLang1, &SiLang::ChangeLanguage, this,
                [&] { otherSeenByMainHandler = other.exitBtn->text(); });

        dispatcher.setActiveLanguage(Language::English);
        // Checked before the next switch, which runs the handler again and overwrites the recorded
        // text.
        QCOMPARE(otherSeenByMainHandler, QStringLiteral("Exit"));
        dispatcher.setActiveLanguage(Language::Spanish);

        // Two switches, two signals per window: having a second window attached does not repeat
        // the signal.
        QCOMPARE(mainChanges.count(), 2);
        QCOMPARE(otherChanges.count(), 2);
        QCOMPARE(main.exitBtn->text(), QStringLiteral("Salir"));
        QCOMPARE(other.exitBtn->text(), QStringLiteral("Salir"));
    }

    void aWindowCreatedAfterASwitchStartsInTheActiveLanguage() {
        GestioneLingua dispatcher;
        dispatcher.setActiveLanguage(Language::English);

        // No switch follows, so the English texts can only come from the construction of the form
        // itself.
        TFixtureForm form(&dispatcher);

        QCOMPARE(form.windowTitle(), QStringLiteral("Test window"));
        QCOMPARE(form.exitBtn->text(), QStringLiteral("Exit"));
        QCOMPARE(form.interval->currentText(), QStringLiteral("hours"));
        // The messages read on demand follow the active language too, not just the elements on
        // show.
        QCOMPARE(form.siLang1->message(QStringLiteral("strsTemp")), QStringLiteral("Temperature"));
    }

    void aChildWindowKeepsItsOwnTexts() {
        GestioneLingua dispatcher;
        TFixtureForm form(&dispatcher);
        // The form owns the dialog through the Qt parent and deletes it at the end of the test.
        auto* dialog = new TFixtureDialog(&form, &dispatcher);

        dispatcher.setActiveLanguage(Language::English);

        QCOMPARE(form.label1->text(), QStringLiteral("Elapsed Time"));
        // The form's table has "Elapsed Time" for Label1. Had the form's translator gone down into
        // the dialog, this label would show it; the dialog's own table has no English text for it,
        // so the Italian stays.
        QCOMPARE(dialog->label1->text(), QStringLiteral("Etichetta del dialogo"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Test dialog"));
        // Both tables hold this key with slightly different texts, "limit" and "limits", so the
        // pair shows that each translator answers from its own table.
        QCOMPARE(form.siLang1->message(QStringLiteral("strsLimiteTemp")),
                 QStringLiteral("  Tolerated Temperature limit "));
        QCOMPARE(dialog->siLang1->message(QStringLiteral("strsLimiteTemp")),
                 QStringLiteral("  Tolerated Temperature limits "));
    }

    void windowTexts_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("warningTitle");

        QTest::newRow("Italian") << Language::Italian << "Temperatura"
                                 << "ProductID: "
                                 << "Attenzione";
        QTest::newRow("English") << Language::English << "Temperature"
                                 << "ProductID: "
                                 << "Warning";
        // An empty cell read as a message or dialog text comes back empty. Only elements keep
        // their earlier text, as they have one to keep.
        QTest::newRow("Spanish") << Language::Spanish << "Temperatura"
                                 << "ProductID: "
                                 << "";
    }

    void windowTexts() {
        QFETCH(int, language);
        QFETCH(QString, message);
        QFETCH(QString, productId);
        QFETCH(QString, warningTitle);

        GestioneLingua dispatcher;
        TFixtureForm form(&dispatcher);
        // For Italian this selects the language already active, and the texts must still be
        // available.
        dispatcher.setActiveLanguage(language);

        QCOMPARE(form.siLang1->language(), language);
        QCOMPARE(form.siLang1->message(QStringLiteral("strsTemp")), message);
        QCOMPARE(form.siLang1->message(QStringLiteral("strsHIDProductID")), productId);
        // Titles of standard dialogs have a section of their own in the table, apart from the
        // messages above.
        QCOMPARE(form.siLang1->text(TableSection::Dialogs, QStringLiteral("mtWarning")),
                 warningTitle);
    }

    void windowsAndDispatcherMayEndInAnyOrder() {
        auto dispatcher = std::make_unique<GestioneLingua>();
        TFixtureForm form(dispatcher.get());
        auto closed = std::make_unique<TFixtureForm>(dispatcher.get());
        // This window closes before the switch, so the dispatcher must have forgotten it by then;
        // otherwise the switch below would call a destroyed object.
        closed.reset();

        dispatcher->setActiveLanguage(Language::English);
        QCOMPARE(form.exitBtn->text(), QStringLiteral("Exit"));

        // Now the dispatcher goes first. The form's translator lives on without it and answers in
        // Italian again, although English was active; the form's later destruction must not reach
        // for the dispatcher either.
        dispatcher.reset();
        QCOMPARE(form.siLang1->language(), Language::Italian);
        QCOMPARE(form.siLang1->message(QStringLiteral("strsTemp")), QStringLiteral("Temperatura"));
    }

    void aMissingTableLeavesTheWindowAsDesigned() {
        GestioneLingua dispatcher;
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Esci"), &window);
        button->setObjectName(QStringLiteral("ExitBtn"));
        // An empty table stands for one that could not be found. The translator attaches as usual
        // but has no text to apply.
        auto* siLang1 = new SiLang(&window, TranslationTable(), &dispatcher);

        dispatcher.setActiveLanguage(Language::English);

        QCOMPARE(button->text(), QStringLiteral("Esci"));
        // A message asked for by key comes back empty, without an error.
        QVERIFY(siLang1->message(QStringLiteral("strsTemp")).isEmpty());
    }
};

// The tests build real widgets, so they need a full QApplication.
QTEST_MAIN(tst_SiLang)
#include "tst_SiLang.moc"

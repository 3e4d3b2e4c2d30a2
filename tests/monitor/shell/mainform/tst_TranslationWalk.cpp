// Every caption, hint and item list a window shows has a row in its
// translation table and, in each language, shows that row's cell where it has
// one: no change can add a text that stays Italian in English and Spanish
// unnoticed. Elements that show values, or the same text in every language,
// are named.

#include "FakeHid.h"
#include "MonitorFixture.h"
#include "common/lang/Languages.h"
#include "common/lang/TranslationTable.h"
#include "common/lang/WindowTable.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/alarms/shutdown/TTurnOffForm.h"
#include "monitor/sensor/TDispInfoForm.h"
#include "monitor/shell/about/TAboutForm.h"
#include "monitor/shell/exit/TEsciForm.h"
#include "monitor/shell/update/TUpdateForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace {

// The caption an element shows, empty for one without.
QString CaptionOf(const QWidget* element) {
    if (const auto* label = qobject_cast<const QLabel*>(element))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(element))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(element))
        return group->title();
    // A page of a tab widget shows its caption on its tab.
    if (const auto* stack = element->parentWidget();
        stack && qobject_cast<const QTabWidget*>(stack->parentWidget())) {
        const auto* tabs = static_cast<const QTabWidget*>(stack->parentWidget());
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(element)));
    }
    return QString();
}

// The items a combo box lists, as one text; what is typed into an editable
// one is the user's.
QString ItemsOf(const QWidget* element) {
    const auto* combo = qobject_cast<const QComboBox*>(element);
    if (!combo || combo->isEditable())
        return QString();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items.join(QLatin1Char(','));
}

bool HasLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The texts of `window` that no row of its table gives in `language`: a
// text without a row, or one other than its row's cell for the language
// where the cell is not empty.
QStringList Untranslated(QWidget* window, const QString& tableName, const QStringList& neutral,
                         int language) {
    const TranslationTable table = WindowTable(tableName);
    QStringList missing;
    const auto check = [&](const QString& name, TableSection section, const QString& shown) {
        if (!HasLetters(shown) || neutral.contains(name))
            return;
        const QString cell = table.text(section, name, language);
        if (table.text(section, name, Language::Italian).isEmpty())
            missing.append(name + QStringLiteral(" shows \"") + shown +
                           QStringLiteral("\" without a row"));
        else if (!cell.isEmpty() && cell != shown)
            missing.append(name + QStringLiteral(" shows \"") + shown +
                           QStringLiteral("\", not \"") + cell + QLatin1Char('"'));
    };
    check(tableName, TableSection::Captions, window->windowTitle());
    for (QWidget* element : window->findChildren<QWidget*>()) {
        const QString name = element->objectName();
        // A dialog owned by the window has its own table.
        if (element->window() != window || name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        check(name, TableSection::Captions, CaptionOf(element));
        check(name, TableSection::Hints, element->toolTip());
        check(name, TableSection::Items, ItemsOf(element));
    }
    return missing;
}

// Readings, units, the sampling interval's hint, the autosave period, the
// start/stop caption that tells the state and is never translated, and what
// reads the same in every language: the login button, the languages and the
// units to choose from.
QStringList MainWindowNeutral() {
    return {"LblTemp",  "LblRH",    "LblDP",      "LbLTP",   "LblCal",
            "Label12",  "Label15",  "LblRitardo", "Label18", "LblAutoSaveTime",
            "RDbutton", "btnLogin", "cmdLingua",  "cmbGradi"};
}

} // namespace

class tst_TranslationWalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyShownTextHasARow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("neutral");
        QTest::addColumn<int>("language");
        const QList<std::pair<const char*, QStringList>> windows{
            {"TEsciForm", {}},
            {"TDispInfoForm", {}},
            // The seconds left, counted down.
            {"TTurnOffForm", {"LblSecRim"}},
            // The same in every language but the caption.
            {"TAboutForm", {"Label1", "Lblversione", "Label2", "OK"}},
            // What the check found, shown from its messages.
            {"TUpdateForm", {"lblStato"}},
            // Values, units and states made from the table's messages, a
            // protocol's name, and the wait's label before its first
            // computation.
            {"TAllarmeForm",
             {"lblNumChar", "GroupBox1", "Label11", "Label12", "LabelIntervallo", "Label18"}},
            {"TMainForm", MainWindowNeutral()}};
        for (const auto& [window, neutral] : windows) {
            for (int language : {Language::Italian, Language::English, Language::Spanish}) {
                QTest::addRow("%s, %d", window, language)
                    << QString::fromLatin1(window) << neutral << language;
            }
        }
    }
    // Acquiring, with readings shown: the texts the state brings come from
    // the table too.
    void theMainWindowWhileAcquiring_data() {
        QTest::addColumn<int>("language");
        for (int language : {Language::Italian, Language::English, Language::Spanish})
            QTest::addRow("%d", language) << language;
    }
    void theMainWindowWhileAcquiring() {
        QFETCH(int, language);
        FakeBackend backend;
        const auto line = std::make_shared<FakeLine>();
        backend.plug(
            FakeBackend::device(QStringLiteral("/dev/hidraw0"), QStringLiteral("Pellago RH")),
            line);
        MonitorFixture monitor(&backend);
        monitor.start();
        QTRY_COMPARE(monitor.w().RDbutton->text(), QStringLiteral("Stop"));
        for (int i = 0; i < 2; ++i)
            line->push(QByteArray::fromHex("00 09 C4 00 13 88 00 02 00"));
        QTRY_VERIFY(monitor.w().LblTemp->text() != QStringLiteral("- °C"));
        monitor.w().cmdLingua->setCurrentIndex(SelectorIndexForLanguage(language));
        const QStringList missing = Untranslated(&monitor.form(), QStringLiteral("TMainForm"),
                                                 MainWindowNeutral(), language);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }

    void everyShownTextHasARow() {
        QFETCH(QString, window);
        QFETCH(QStringList, neutral);
        QFETCH(int, language);
        MonitorFixture monitor;
        monitor.start();
        monitor.w().cmdLingua->setCurrentIndex(SelectorIndexForLanguage(language));
        const QHash<QString, QWidget*> windows{{"TEsciForm", &monitor.app.exitDialog()},
                                               {"TDispInfoForm", &monitor.app.deviceDialog()},
                                               {"TTurnOffForm", &monitor.app.turnOffDialog()},
                                               {"TAboutForm", &monitor.form().aboutBox()},
                                               {"TUpdateForm", &monitor.form().updateWizard()},
                                               {"TAllarmeForm", &monitor.app.alarmDialog()},
                                               {"TMainForm", &monitor.form()}};
        const QStringList missing = Untranslated(windows.value(window), window, neutral, language);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(tst_TranslationWalk)
#include "tst_TranslationWalk.moc"

// Every caption, hint and item list a window shows has a row in its
// translation table and, in each language, shows that row's cell where it has
// one: no change can add a text that stays Italian in English and Spanish
// unnoticed. Elements that show values, or the same text in every language,
// are named. Shown after the switch, every caption also fits its place whole,
// so no translation longer than the Italian ends cut or elided.

#include "FakeHid.h"
#include "MonitorFixture.h"
#include "ReferenceServer.h"
#include "WindowPart.h"
#include "common/lang/Languages.h"
#include "common/lang/TranslationTable.h"
#include "common/lang/WindowTable.h"
#include "common/widgets/OfficeStatusBar.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/alarms/shutdown/TTurnOffForm.h"
#include "monitor/cloud/CloudLink.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/sensor/TDispInfoForm.h"
#include "monitor/shell/about/TAboutForm.h"
#include "monitor/shell/automation/TDomoticaForm.h"
#include "monitor/shell/exit/TEsciForm.h"
#include "monitor/shell/update/TUpdateForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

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

// The part of `element` its window shows: its rectangle, cut by every widget
// it sits in.
QRect ShownRect(const QWidget* element, const QRect& rect) {
    const QWidget* window = element->window();
    QRect shown = rect.translated(element->mapTo(window, QPoint(0, 0)));
    for (const QWidget* outer = element->parentWidget(); outer && outer != window;
         outer = outer->parentWidget())
        shown &= QRect(outer->mapTo(window, QPoint(0, 0)), outer->size());
    return shown & window->rect();
}

// Brings every layout of the window up to date, the innermost first, so that
// each one places what the ones inside it have measured, as the event loop
// would after a switch.
void SettleLayouts(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    const auto depth = [](const QWidget* widget) {
        int levels = 0;
        for (; widget; widget = widget->parentWidget())
            ++levels;
        return levels;
    };
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&](const QWidget* a, const QWidget* b) { return depth(a) > depth(b); });
    widgets.append(window);
    for (QWidget* widget : widgets) {
        if (widget->layout())
            widget->layout()->activate();
    }
}

// The width a caption-bearing element needs to show its caption whole, 0 for
// one that bears none: a group box its title in its frame, a button or label
// its preferred width (a tool button's icon and margins included).
int NeededWidth(const QWidget* element) {
    if (!HasLetters(CaptionOf(element)))
        return 0;
    if (qobject_cast<const QGroupBox*>(element))
        return element->minimumSizeHint().width();
    if (qobject_cast<const QAbstractButton*>(element))
        return element->sizeHint().width();
    const auto* label = qobject_cast<const QLabel*>(element);
    return label && !label->wordWrap() ? label->sizeHint().width() : 0;
}

QString NameOf(const QWidget* element) {
    return element->objectName().isEmpty() ? QString::fromLatin1(element->metaObject()->className())
                                           : element->objectName();
}

QString Cut(const QString& name, const QString& shown, int needed, int width, int language) {
    return QStringLiteral("%1 \"%2\" in %3 needs %4 px, has %5 px")
        .arg(name, shown, LanguageName(language))
        .arg(needed)
        .arg(width);
}

// The tabs of `bar` narrower than their captions.
QStringList CutTabs(const QTabBar* bar, int language) {
    QStringList cut;
    const int frame = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i);
        const int needed = bar->fontMetrics().size(Qt::TextShowMnemonic, text).width() + frame;
        const int width = ShownRect(bar, bar->tabRect(i)).width();
        if (width < needed)
            cut.append(Cut(QStringLiteral("a tab of ") + NameOf(bar->parentWidget()), text, needed,
                           width, language));
    }
    return cut;
}

// The captions that the visible elements of `window` show cut, whether an
// element is narrower than its caption or partly outside what its parents
// show.
QStringList CutCaptionsShown(QWidget* window, int language) {
    QStringList cut;
    for (QWidget* element : window->findChildren<QWidget*>()) {
        if (element->window() != window || !element->isVisible())
            continue;
        if (const auto* bar = qobject_cast<const QTabBar*>(element)) {
            cut += CutTabs(bar, language);
            continue;
        }
        const int needed = NeededWidth(element);
        const int width = ShownRect(element, element->rect()).width();
        if (width < needed)
            cut.append(Cut(NameOf(element), CaptionOf(element), needed, width, language));
    }
    return cut;
}

// The captions `window` shows cut on any page of its tab widgets, each page
// brought to the front in turn.
QStringList CutCaptions(QWidget* window, int language) {
    SettleLayouts(window);
    QStringList cut = CutCaptionsShown(window, language);
    for (QTabWidget* pager : window->findChildren<QTabWidget*>()) {
        const int front = pager->currentIndex();
        for (int page = 0; page < pager->count(); ++page) {
            pager->setCurrentIndex(page);
            SettleLayouts(window);
            cut += CutCaptionsShown(window, language);
        }
        pager->setCurrentIndex(front);
    }
    cut.removeDuplicates();
    return cut;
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

// Values, units and states made from the table's messages, a protocol's
// name, and the wait's label before its first computation.
QStringList AlarmDialogNeutral() {
    return {"lblNumChar", "GroupBox1", "Label11", "Label12", "LabelIntervallo", "Label18"};
}

// Whether `shown` is one of the table's messages in `language`.
bool IsMessage(const TranslationTable& table, const QString& shown, int language) {
    const QList<TranslationRow>& rows = table.rows(TableSection::Strings);
    return std::any_of(rows.begin(), rows.end(), [&](const TranslationRow& row) {
        return table.message(row.id, language) == shown;
    });
}

QWidget* WindowNamed(MonitorFixture& monitor, const QString& name) {
    const QHash<QString, QWidget*> windows{
        {"TEsciForm", &monitor.app.exitDialog()},
        {"TDispInfoForm", &monitor.app.deviceDialog()},
        {"TTurnOffForm", &monitor.app.turnOffDialog()},
        {"TAboutForm", &PartOf<TAboutForm>(monitor.form())},
        {"TUpdateForm", &PartOf<TUpdateForm>(monitor.form())},
        {"TAllarmeForm", &monitor.app.alarmDialog()},
        {"TDomoticaForm", &PartOf<TDomoticaForm>(monitor.form())},
        {"TMainForm", &monitor.form()}};
    return windows.value(name);
}

QList<quint8> ReportOf(double temperature) {
    const int t = int(std::lround(temperature * 100));
    return {quint8(t >> 8), quint8(t & 0xFF), 0, 0x13, 0x88, 0, 2, 0};
}

const QString CloudPassword = QStringLiteral("s3gr&to");

// Limits that a warm reading crosses and a hot one that starts the shutdown
// countdown, and an account on the reference cloud server at `base`.
void StoreAlarmAndAccount(const QString& base) {
    clearSettings();
    const QList<std::pair<const char*, QVariant>> values{{"Tmin", QStringLiteral("10")},
                                                         {"Tmax", QStringLiteral("35")},
                                                         {"Spegni_PC", 1},
                                                         {"Tmax_shutdown", QStringLiteral("50")},
                                                         {"web_server", base},
                                                         {"web_user", QStringLiteral("anna")},
                                                         {"web_pass", CloudPassword}};
    for (const auto& [name, value] : values)
        storeSetting(QString::fromLatin1(name), value);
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
            {"TAllarmeForm", AlarmDialogNeutral()},
            // The broker's state and the test's outcome, from the link's and
            // the table's messages.
            {"TDomoticaForm", {"lblMqttStato", "lblWebhookEsito"}},
            {"TMainForm", MainWindowNeutral()}};
        for (const auto& [window, neutral] : windows) {
            for (int language : {Language::Italian, Language::English, Language::Spanish}) {
                QTest::addRow("%s, %d", window, language)
                    << QString::fromLatin1(window) << neutral << language;
            }
        }
    }
    // Acquiring, with readings shown: the texts the state brings come from
    // the table too, and fit their places.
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
        monitor.form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor.form()));
        monitor.w().cmdLingua->setCurrentIndex(SelectorIndexForLanguage(language));
        const QStringList missing = Untranslated(&monitor.form(), QStringLiteral("TMainForm"),
                                                 MainWindowNeutral(), language) +
                                    CutCaptions(&monitor.form(), language);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }

    // An alarm raised, the shutdown countdown running and the cloud account
    // logged in, then the language chosen: the windows, the status bar's
    // state and the icons' hints all follow it.
    void theWindowsWithAnAlarmAndTheCloudLoggedIn_data() { theMainWindowWhileAcquiring_data(); }
    void theWindowsWithAnAlarmAndTheCloudLoggedIn() {
        QFETCH(int, language);
        ReferenceServer server;
        QVERIFY(server.start(CloudPassword));
        StoreAlarmAndAccount(server.base());
        FakeBackend backend;
        backend.plug(
            FakeBackend::device(QStringLiteral("/dev/hidraw0"), QStringLiteral("Pellago RH")),
            std::make_shared<FakeLine>());
        MonitorFixture monitor(&backend);
        monitor.start();
        QTRY_VERIFY(monitor.form().sensorLink().DispositivoCorrente);
        for (double temperature : {25.0, 25.0, 36.2, 51.0}) {
            const QList<quint8> report = ReportOf(temperature);
            monitor.clock.advance(1000);
            monitor.form().HidCtlDeviceData(monitor.form().sensorLink().DispositivoCorrente, 0,
                                            report.constData(), quint16(report.size()));
        }
        TTurnOffForm& countdown = monitor.app.turnOffDialog();
        QVERIFY(countdown.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(PartOf<CloudLink>(monitor.form()).LoginValido(), 30000);

        monitor.w().cmdLingua->setCurrentIndex(SelectorIndexForLanguage(language));
        QStringList missing =
            Untranslated(&monitor.form(), QStringLiteral("TMainForm"), MainWindowNeutral(),
                         language) +
            Untranslated(&monitor.app.alarmDialog(), QStringLiteral("TAllarmeForm"),
                         AlarmDialogNeutral(), language) +
            Untranslated(&countdown, QStringLiteral("TTurnOffForm"), {"LblSecRim"}, language);
        const TranslationTable table = WindowTable(QStringLiteral("TMainForm"));
        const QString state =
            monitor.w().AdvOfficeStatusBar1->panelText(OfficeStatusBar::StatePanel);
        if (!IsMessage(table, state, language))
            missing.append(QStringLiteral("the state panel shows \"") + state + QLatin1Char('"'));
        const QList<std::pair<TextTrayIcon*, QString>> icons{
            {monitor.w().TextTrayTemp, QStringLiteral("strsTemp")},
            {monitor.w().TextTrayRH, QStringLiteral("strsUmi")}};
        for (const auto& [icon, quantity] : icons) {
            const QString detected = table.message(quantity, language) + QLatin1Char(' ') +
                                     table.message(QStringLiteral("strsRilevata"), language);
            if (!icon->hint().startsWith(detected))
                missing.append(QStringLiteral("an icon's hint is \"") + icon->hint() +
                               QLatin1Char('"'));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
        countdown.findChild<QPushButton*>(QStringLiteral("BtnAnnullaTurnOff"))->click();
        QCOMPARE(monitor.power.calls, 0);
    }

    void everyShownTextHasARow() {
        QFETCH(QString, window);
        QFETCH(QStringList, neutral);
        QFETCH(int, language);
        MonitorFixture monitor;
        monitor.start();
        monitor.w().cmdLingua->setCurrentIndex(SelectorIndexForLanguage(language));
        const QStringList missing =
            Untranslated(WindowNamed(monitor, window), window, neutral, language);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }

    // Shown at its own size after the switch, each window has room for every
    // caption on every page.
    void everyCaptionShowsWhole_data() { everyShownTextHasARow_data(); }
    void everyCaptionShowsWhole() {
        QFETCH(QString, window);
        QFETCH(int, language);
        MonitorFixture monitor;
        monitor.start();
        monitor.form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor.form()));
        monitor.w().cmdLingua->setCurrentIndex(SelectorIndexForLanguage(language));
        QWidget* shown = WindowNamed(monitor, window);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QStringList cut = CutCaptions(shown, language);
        shown->hide();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(tst_TranslationWalk)
#include "tst_TranslationWalk.moc"

/*
 * Drives the history chart through the widgets of a built window and checks what comes out: axis
 * ranges, edit texts, colours, stored settings, pictures and titles. A new ChartWindow with its
 * own settings file is set up before each test or data row and torn down after it, so tests share
 * no widget state. The diagnostic log is opened once for the whole run, so message counts carry
 * over between tests. Time comes from a fake clock that stands still until a test advances it,
 * which is why ranges can be compared exactly. A usual test switches an automatic axis off, types
 * or clicks, and then reads back both the texts and the QCustomPlot range.
 */
#include "BuiltWindow.h"
#include "FakeClock.h"
#include "FakePrompts.h"
#include "FakeShell.h"
#include "KeptReadings.h"
#include "common/lang/GestioneLingua.h"
#include "common/lang/SiLang.h"
#include "common/lang/TranslationTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "monitor/display/ChartMarksTip.h"
#include "monitor/display/ChartTexts.h"
#include "monitor/display/DisplaySettingsGroup.h"
#include "monitor/display/DisplayStrings.h"
#include "monitor/display/DisplayWidgets.h"
#include "monitor/display/HistoryChart.h"
#include "monitor/display/MeasurementLog.h"
#include "monitor/display/TimeWindow.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/sensor/SensorLinkState.h"
#include "platform/DataFolders.h"

#include <QFile>
#include <QImageReader>
#include <QMainWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// Read again at each call, from the JSON compiled into the resources. value() is taken without a
// check, so the tests depend on that resource being present and readable.
TranslationTable mainTable() {
    return TranslationTable::fromFile(QStringLiteral(":/lang/TMainForm.json")).value();
}

// The main window's chart page and chart with the room that runs them.
struct ChartWindow {
    // The initialisers follow the order of the member declarations, which is the order C++ really
    // uses. form and w are references into window, so they stay good as long as window lives, and
    // chart, tray, log and settings are built on top of them.
    explicit ChartWindow(const QString& settingsFile)
        : window(clock)
        , form(window.form)
        , w(window.display())
        , store(settingsFile)
        , chart(w, sensor, strings, store, prompts, clock, &form)
        , tray({&form, w.TextTrayTemp, w.TextTrayRH, w.CheckTempTrayIcon, w.CheckRHTrayIcon,
                w.ChkAvviaRidotto, w.MostraFinestra1, w.NascondiFinestra1},
               store)
        , log(w, sensor, strings, prompts, shell, &form)
        , settings(w, tray, log) {
        // Italian and °C are the starting point that the tests count on: the expected titles are
        // Italian and the upper limit of the vertical axis depends on the unit.
        useLanguage(Language::Italian);
        sensor.lettura.UnitaTemp = QStringLiteral("°C");
    }

    // Reloads the texts from the table for the given language. The lambda borrows the local table,
    // so it may be used only while UpdateStrings runs. A chart title already shown is refreshed
    // separately, through AggiornaTitoloGrafico.
    void useLanguage(int language) {
        const TranslationTable table = mainTable();
        strings.UpdateStrings([&](const QString& id) { return table.message(id, language); });
    }

    // Opens the store anew for the read, so a test sees what was really written and not the state
    // of a widget.
    std::optional<int> stored(const QString& name) const { return store.open()->readInt(name); }

    // Declaration order matters: members are built from top to bottom and destroyed from bottom to
    // top. The clock and the fakes come first because the objects below take them, and chart and
    // settings are gone before the window and store they work on.
    FakeClock clock;
    FakePrompts prompts;
    FakeShell shell;
    BuiltWindow window;
    QMainWindow& form;
    DisplayWidgets& w;
    SensorLinkState sensor;
    DisplayStrings strings;
    SettingsStore store;
    HistoryChart chart;
    TrayPresence tray;
    MeasurementLog log;
    DisplaySettingsGroup settings;
};

// Replaces the text by key strokes, as a user would, so the edit's handlers also see the steps
// between: "130" arrives as 1, 13 and 130. Going through key events also means that the edit has
// to be enabled first.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // keyClicks with an empty text sends no key at all and would leave the old text selected but
    // in place, so emptying needs a Backspace.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Returned by value, so a range kept in a variable stays as it was while the axis moves on.
QCPRange rangeOf(QCPAxis* axis) {
    return axis->range();
}

// The diagnostic log's messages, without their time stamps.
QStringList logMessages() {
    // A log that can't be opened counts as having no messages.
    QFile file(LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList messages;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The message starts two characters after the first "] ". Lines without that mark are
        // dropped, among them the empty piece that split leaves after the last line break.
        const int tag = line.indexOf("] ");
        if (tag >= 0)
            messages.append(QString::fromUtf8(line.mid(tag + 2)).trimmed());
    }
    return messages;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name without the ending. Qt
// runs init and cleanup around each row, not just around each test function.
class HistoryChartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void actionButtonsAreWired();
    void verticalLimitsAsTyped_data();
    void verticalLimitsAsTyped();
    void keyFiltersRefuseWhatIsNoNumber();
    void newMinimumAboveTheAxisMovesTheMaximumFirst();
    void lastSpanFollowsTheClock_data();
    void lastSpanFollowsTheClock();
    void percentWindowGrowsWithTheAcquisition();
    void horizontalEditRulesFollowTheMode();
    void axisTogglesGateTheirControls();
    void automaticAxesFollowTheShownDataUntilDragged();
    void aFlatSeriesStaysOffTheFrame();
    void settingsReadAppliesTheChartValues();
    void titleFollowsTogglesAndLanguage_data();
    void titleFollowsTogglesAndLanguage();
    void seriesColorsAreChosenAndStored();
    void drawAllSwitchesSkippingOfHiddenPoints();
    void svuotaEmptiesBothSeries();
    void exportWritesABitmapOfTheChart();
    void exportCancelledOrUnwritableWritesNothing();
    void temperaturePointsConvertAndBack();
    void axisLimitsConvertToWholeNumbers_data();
    void axisLimitsConvertToWholeNumbers();
    void marksTipNamesThePointUnderTheMouse();
    void fullScreenAndBack();
    void printPreviewInTheActiveLanguage();

private:
    // Declared first and so destroyed last: the folder is removed after the window that keeps its
    // settings there.
    QTemporaryDir dir_;
    // Separate from the clock in ChartWindow, because InitLog gets its address once and the log
    // goes on across many windows.
    FakeClock logClock_;
    std::unique_ptr<ChartWindow> c_;
};

// The folder is checked first because the log file goes into it. A failure here makes Qt skip all
// the tests.
void HistoryChartTest::initTestCase() {
    QVERIFY(dir_.isValid());
    InitLog({QStringLiteral("[1] "), dir_.filePath(QStringLiteral("Ventaro.log")), &logClock_});
}

// The counter outlives the single run, so the files are settings1.conf, settings2.conf and so on.
// With a shared file, a colour stored by one test would be the starting value of the next.
void HistoryChartTest::init() {
    static int run = 0;
    c_ = std::make_unique<ChartWindow>(dir_.filePath(QStringLiteral("settings%1.conf").arg(++run)));
}

// Ends the old window before the next one exists. Left to the assignment in init, the new window
// would be built while the old one was still alive.
void HistoryChartTest::cleanup() {
    c_.reset();
}

// Checked right after construction, with no reading in the chart. What the buttons do is covered
// by the emptying, export and print preview tests.
void HistoryChartTest::actionButtonsAreWired() {
    QVERIFY(c_->w.Svuota1->isEnabled());
    QVERIFY(c_->w.AdvBtnStampa->isEnabled());
    QVERIFY(c_->w.AdvBtnEsporta->isEnabled());
}

// The rows start from the limits 0 and 60. They show a ceiling of 125 in °C and 250 in °F, and
// that a minimum above the maximum takes the maximum along.
void HistoryChartTest::verticalLimitsAsTyped_data() {
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<bool>("intoMaximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    // 1 and 13 are accepted as they are. 130 is over 125 and is cut to it, and since 125 is above
    // the old maximum of 60, the maximum becomes 125 too.
    QTest::newRow("130 °C") << false << false << "130"
                            << "125"
                            << "125";
    QTest::newRow("130 °F") << true << false << "130"
                            << "130"
                            << "130";
    QTest::newRow("300 °F") << true << false << "300"
                            << "250"
                            << "250";
    QTest::newRow("maximum 126 °C") << false << true << "126"
                                    << "0"
                                    << "125";
    // An emptied edit doesn't stay empty but shows 0, so there is always a number to set the axis
    // to.
    QTest::newRow("emptied minimum") << false << false << ""
                                     << "0"
                                     << "60";
    // Emptying the maximum gives 0, which meets the minimum at 0: equal limits are let through.
    QTest::newRow("maximum below the minimum") << false << true << ""
                                               << "0"
                                               << "0";
    // On the way the text is "12.", which must be left alone, or the 5 would no longer land behind
    // the point.
    QTest::newRow("decimals") << false << false << "12.5"
                              << "12.5"
                              << "60";
}

void HistoryChartTest::verticalLimitsAsTyped() {
    QFETCH(bool, fahrenheit);
    QFETCH(bool, intoMaximum);
    QFETCH(QString, typed);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    const DisplayWidgets& w = c_->w;
    // Set before the typing, since the ceiling applied at each key depends on the unit.
    c_->sensor.lettura.UnitaTemp = fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    // The axis starts out automatic with its edits disabled. This click releases it, and without
    // it the keys would not reach the edit.
    w.AsseVertAutomatico->click();
    QLineEdit* edit = intoMaximum ? w.AyMax : w.AyMin;
    retype(edit, typed);
    QCOMPARE(w.AyMin->text(), minimum);
    QCOMPARE(w.AyMax->text(), maximum);
    // When a value is cut, the edit's text is rewritten under the user's hands. The cursor has to
    // be at the end afterwards so that typing can go on.
    QCOMPARE(edit->cursorPosition(), edit->text().size());
    QCOMPARE(rangeOf(w.Grafico->yAxis).lower, minimum.toDouble());
    QCOMPARE(rangeOf(w.Grafico->yAxis).upper, maximum.toDouble());
}

// Vertical edits take digits and one decimal point, horizontal edits take digits alone. A refused
// key leaves the text as it was and doesn't stop the keys after it.
void HistoryChartTest::keyFiltersRefuseWhatIsNoNumber() {
    const DisplayWidgets& w = c_->w;
    w.AsseVertAutomatico->click();
    w.AsseOrizAutomatico->click();
    retype(w.AyMin, QStringLiteral("10.5"));
    QTest::keyClick(w.AyMin, '.');
    QTest::keyClicks(w.AyMin, QStringLiteral("-a,"));
    QCOMPARE(w.AyMin->text(), QStringLiteral("10.5"));
    // Puts the cursor behind "60" with nothing selected, so that ".5" is added to the text and
    // doesn't replace it.
    w.AyMax->end(false);
    QTest::keyClicks(w.AyMax, QStringLiteral(".5"));
    QCOMPARE(w.AyMax->text(), QStringLiteral("60.5"));
    QCOMPARE(rangeOf(w.Grafico->yAxis).upper, 60.5);
    for (QLineEdit* edit : {w.AxValore, w.AxMin, w.AxMax}) {
        // The point, the x and the minus sign are dropped one by one, and the digits 4 and 5 close
        // up to 45.
        retype(edit, QStringLiteral("4.5x-"));
        QCOMPARE(edit->text(), QStringLiteral("45"));
    }
}

void HistoryChartTest::newMinimumAboveTheAxisMovesTheMaximumFirst() {
    const DisplayWidgets& w = c_->w;
    w.AsseVertAutomatico->click();
    QCOMPARE(rangeOf(w.Grafico->yAxis), QCPRange(0, 60));
    // The 8 typed first is below 60 and leaves the maximum alone. At 80 the maximum has to follow,
    // or the axis would have its lower end above its upper end.
    retype(w.AyMin, QStringLiteral("80"));
    QCOMPARE(w.AyMax->text(), QStringLiteral("80"));
    QCOMPARE(rangeOf(w.Grafico->yAxis).lower, 80.0);
    QCOMPARE(rangeOf(w.Grafico->yAxis).upper, 80.0);
}

// The unit is the index in the combo box: 0 for seconds, 1 for minutes, 2 for hours. So 5 with
// index 1 is 5 * 60 = 300 seconds, and 2 with index 2 is 2 * 3600 = 7200.
void HistoryChartTest::lastSpanFollowsTheClock_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("seconds");
    QTest::newRow("30 sec") << "30" << 0 << 30.0;
    QTest::newRow("5 min") << "5" << 1 << 300.0;
    QTest::newRow("2 ore") << "2" << 2 << 7200.0;
    QTest::newRow("0 has no width") << "0" << 0 << 0.0;
}

void HistoryChartTest::lastSpanFollowsTheClock() {
    QFETCH(QString, amount);
    QFETCH(int, unit);
    QFETCH(double, seconds);
    const DisplayWidgets& w = c_->w;
    w.AsseOrizAutomatico->click();
    retype(w.AxValore, amount);
    w.AxValoreMisura->setCurrentIndex(unit);
    // Chart keys count in seconds. The clock hasn't moved since the typing, so the range can be
    // compared with the present time without any tolerance.
    const double now = ChartKey(c_->clock.now());
    QCOMPARE(rangeOf(w.Grafico->xAxis).upper, now);
    QCOMPARE(rangeOf(w.Grafico->xAxis).lower, now - seconds);

    // advance takes milliseconds, so this is one second. followClock shifts both ends by it, and
    // the width stays as chosen.
    c_->clock.advance(1000);
    c_->chart.followClock();
    QCOMPARE(rangeOf(w.Grafico->xAxis).upper, now + 1);
    QCOMPARE(rangeOf(w.Grafico->xAxis).lower, now + 1 - seconds);

    // An automatic axis is left to the data.
    w.AsseOrizAutomatico->click();
    // The clock is now two seconds past the start while the axis still ends at one.
    c_->clock.advance(1000);
    c_->chart.followClock();
    QCOMPARE(rangeOf(w.Grafico->xAxis).upper, now + 1);
}

// Here the ends are percentages of the time from the start of the acquisition to now, so the
// window widens as time passes instead of sliding along.
void HistoryChartTest::percentWindowGrowsWithTheAcquisition() {
    const DisplayWidgets& w = c_->w;
    w.AsseOrizAutomatico->click();
    w.AsseOrizPerc->click();
    // Before any acquisition the window starts at the date-time origin.
    QCOMPARE(rangeOf(w.Grafico->xAxis).lower, ChartKey(DateTimeOrigin()));
    QCOMPARE(rangeOf(w.Grafico->xAxis).upper, ChartKey(c_->clock.now()));

    const QDateTime started = c_->clock.now().addSecs(-600);
    c_->sensor.InizioAcquisizione = started;
    // 50 percent of the 600 seconds gone by is 300. The minimum is still at 0 percent, so the
    // lower end is the start itself.
    retype(w.AxMax, QStringLiteral("50"));
    QCOMPARE(rangeOf(w.Grafico->xAxis).lower, ChartKey(started));
    QCOMPARE(rangeOf(w.Grafico->xAxis).upper, ChartKey(started) + 300);

    // One more minute makes 660 seconds, and half of that is 330. The lower end does not depend on
    // the clock.
    c_->clock.advance(60000);
    c_->chart.followClock();
    QCOMPARE(rangeOf(w.Grafico->xAxis).upper, ChartKey(started) + 330);
}

void HistoryChartTest::horizontalEditRulesFollowTheMode() {
    const DisplayWidgets& w = c_->w;
    // With 1000 seconds gone by, one percent is ten seconds: 20 and 90 percent become 200 and 900
    // seconds after the start.
    const QDateTime started = c_->clock.now().addSecs(-1000);
    c_->sensor.InizioAcquisizione = started;
    w.AsseOrizAutomatico->click();
    const QCPRange lastSeconds = rangeOf(w.Grafico->xAxis);

    // The percentage edits wait for their mode.
    retype(w.AxMin, QStringLiteral("20"));
    // While the span mode is active, the percentage edits keep whatever is typed, even nothing or
    // 150. The limits that would otherwise correct them don't apply yet, and the axis must not
    // move.
    retype(w.AxMax, QString());
    QCOMPARE(w.AxMax->text(), QString());
    retype(w.AxMax, QStringLiteral("150"));
    QCOMPARE(w.AxMax->text(), QStringLiteral("150"));
    QCOMPARE(rangeOf(w.Grafico->xAxis), lastSeconds);
    // Put back into range before the switch, so that the new mode starts from 20 and 90.
    retype(w.AxMax, QStringLiteral("90"));
    w.AsseOrizPerc->click();
    QCOMPARE(rangeOf(w.Grafico->xAxis).lower, ChartKey(started) + 200);
    QCOMPARE(rangeOf(w.Grafico->xAxis).upper, ChartKey(started) + 900);

    // Set from code and not by keys: the cut to 100 answers to the text change, whatever caused
    // it.
    w.AxMax->setText(QStringLiteral("150"));
    QCOMPARE(w.AxMax->text(), QStringLiteral("100"));
    QCOMPARE(w.AxMin->text(), QStringLiteral("20"));
    // The edit being changed wins and takes the other along: a maximum of 5 pulls the minimum down
    // from 20, then a minimum of 30 pushes the maximum up from 5.
    retype(w.AxMax, QStringLiteral("5"));
    QCOMPARE(w.AxMin->text(), QStringLiteral("5"));
    retype(w.AxMin, QStringLiteral("30"));
    QCOMPARE(w.AxMax->text(), QStringLiteral("30"));
    // The same rule the other way round: in percentage mode the span edit is the one left alone.
    // Its ceiling of 9999 and the 0 for an empty text come back with the span mode below.
    retype(w.AxValore, QStringLiteral("10000"));
    QCOMPARE(w.AxValore->text(), QStringLiteral("10000"));

    w.AsseOrizSec->click();
    retype(w.AxValore, QStringLiteral("10000"));
    QCOMPARE(w.AxValore->text(), QStringLiteral("9999"));
    retype(w.AxValore, QString());
    QCOMPARE(w.AxValore->text(), QStringLiteral("0"));
}

void HistoryChartTest::axisTogglesGateTheirControls() {
    const DisplayWidgets& w = c_->w;
    const QList<QWidget*> horizontal{w.AxMin,          w.AxMax,        w.AxValore,
                                     w.AxValoreMisura, w.AsseOrizPerc, w.AsseOrizSec};
    // Applies the toggles as they stand without a click, with both axes automatic.
    c_->chart.runAxisToggles();
    QVERIFY(!w.AyMin->isEnabled() && !w.AyMax->isEnabled());
    for (QWidget* control : horizontal)
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    w.AsseVertAutomatico->click();
    QVERIFY(w.AyMin->isEnabled() && w.AyMax->isEnabled());
    w.AsseOrizAutomatico->click();
    for (QWidget* control : horizontal)
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
}

// An automatic axis spans the visible data until its range is changed from outside. From then on
// it is left alone, until its toggle has been switched off and on again. The two axes do this
// independently.
void HistoryChartTest::automaticAxesFollowTheShownDataUntilDragged() {
    const DisplayWidgets& w = c_->w;
    const double t0 = ChartKey(c_->clock.now());
    // 101 readings, one a second: temperatures from 20 to 30 and humidities from 40 to 60.
    for (int i = 0; i <= 100; ++i)
        w.History->append(ReadingAt(t0 + i, 20 + i / 10.0, 40 + i / 5.0), true);
    // replot works at once and not through the event loop, so the ranges can be read on the next
    // line.
    w.Grafico->replot();
    // The values' span and a twentieth of it either side.
    QCOMPARE(rangeOf(w.Grafico->xAxis), QCPRange(t0, t0 + 100));
    // Both series together go from 20 to 60, and a twentieth of 40 is 2. The time axis gets no
    // such margin and ends exactly at the last reading.
    QCOMPARE(rangeOf(w.Grafico->yAxis), QCPRange(18, 62));

    // A hidden series no longer counts.
    w.chkRH->click();
    w.Grafico->replot();
    // The temperatures alone span 10, so the margin is 0.5.
    QCOMPARE(rangeOf(w.Grafico->yAxis), QCPRange(19.5, 30.5));

    // Where the user drags an automatic axis, it stays.
    w.Grafico->yAxis->setRange(0, 10);
    w.History->append(ReadingAt(t0 + 101, 80, 50), true);
    w.Grafico->replot();
    QCOMPARE(rangeOf(w.Grafico->yAxis), QCPRange(0, 10));
    QCOMPARE(rangeOf(w.Grafico->xAxis), QCPRange(t0, t0 + 101));

    // Until its toggle is clicked again.
    w.AsseVertAutomatico->click();
    w.AsseVertAutomatico->click();
    w.Grafico->replot();
    // The temperatures now go from 20 to 80: a span of 60 with a margin of 3.
    QCOMPARE(rangeOf(w.Grafico->yAxis), QCPRange(17, 83));
}

// A series that never moves lies one unit inside the frame, not on it.
void HistoryChartTest::aFlatSeriesStaysOffTheFrame() {
    const DisplayWidgets& w = c_->w;
    const double t0 = ChartKey(c_->clock.now());
    // With the humidity of 40 still showing, the visible data would span from 21.5 to 40 and no
    // longer be flat.
    w.chkRH->click();
    for (int i = 0; i < 10; ++i)
        w.History->append(ReadingAt(t0 + i, 21.5, 40), true);
    w.Grafico->replot();
    // A twentieth of a zero span is zero, which would leave the axis without any height, so one
    // unit is used on either side of 21.5.
    QCOMPARE(rangeOf(w.Grafico->yAxis), QCPRange(20.5, 22.5));
}

void HistoryChartTest::settingsReadAppliesTheChartValues() {
    {
        // The block ends the key's life before the store is opened again for reading.
        auto key = c_->store.open();
        key->writeBool(QStringLiteral("AsseV_auto"), false);
        // 70 is above the default maximum of 60. It survives because the limits are applied after
        // both values have been read; corrected one by one, the pair might not come out as stored.
        key->writeText(QStringLiteral("AsseV_min"), QStringLiteral("70"));
        key->writeText(QStringLiteral("AsseV_max"), QStringLiteral("80"));
        key->writeBool(QStringLiteral("AsseO_auto"), false);
        key->writeText(QStringLiteral("AsseO_sec"), QStringLiteral("2"));
        key->writeInt(QStringLiteral("AsseO_mis"), 1);
        // Stored with red in the lowest byte, so 0x0066FF is the colour that QColor writes as
        // 0xFF6600.
        key->writeInt(QStringLiteral("colore_temp"), 0x0066FF);
        key->writeBool(QStringLiteral("grafico_RH"), false);
    }
    // As the window reads them: every value, then the limits, then the toggles.
    {
        // Marks the values as being read, which keeps the handlers from writing a colour straight
        // back to the store.
        c_->store.setLetturaImpostazioni(true);
        auto key = c_->store.open();
        for (const StoredValue& value : c_->settings.values())
            c_->settings.read(*key, value);
        c_->chart.applyAxisLimits();
        c_->chart.runAxisToggles();
        c_->store.setLetturaImpostazioni(false);
    }

    const DisplayWidgets& w = c_->w;
    QCOMPARE(w.AyMin->text(), QStringLiteral("70"));
    QCOMPARE(w.AyMax->text(), QStringLiteral("80"));
    QCOMPARE(rangeOf(w.Grafico->yAxis), QCPRange(70, 80));
    QVERIFY(w.AyMin->isEnabled());
    const double now = ChartKey(c_->clock.now());
    // The stored span is 2 with unit index 1, so two minutes: the axis runs from 120 seconds ago
    // to now.
    QCOMPARE(rangeOf(w.Grafico->xAxis), QCPRange(now - 120, now));
    QVERIFY(w.AxValore->isEnabled());
    QCOMPARE(w.Series1->pen().color(), QColor(0xFF6600));
    QVERIFY(!w.Series2->visible());
    // Hiding the humidity by a stored value has to change the title just as a click would.
    QCOMPARE(w.TitoloGrafico->text(), QStringLiteral("Storico Temperature Rilevate"));
}

void HistoryChartTest::titleFollowsTogglesAndLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("releaseTemperature");
    QTest::addColumn<bool>("releaseHumidity");
    QTest::addColumn<QString>("title");
    QTest::newRow("Italian, both")
        << Language::Italian << false << false << "Storico Temperature e Umidità Rilevate";
    QTest::newRow("Italian, temperature")
        << Language::Italian << false << true << "Storico Temperature Rilevate";
    QTest::newRow("Italian, humidity")
        << Language::Italian << true << false << "Storico Umidità Rilevate";
    // With both series hidden there is nothing to name, so the title is empty.
    QTest::newRow("Italian, neither") << Language::Italian << true << true << "";
    QTest::newRow("English, humidity")
        << Language::English << true << false << "Historic Humidity Detected";
    QTest::newRow("Spanish, both")
        << Language::Spanish << false << false << "Historial Temperatura y Humedad Registrada";
}

void HistoryChartTest::titleFollowsTogglesAndLanguage() {
    QFETCH(int, language);
    QFETCH(bool, releaseTemperature);
    QFETCH(bool, releaseHumidity);
    QFETCH(QString, title);
    const DisplayWidgets& w = c_->w;
    c_->useLanguage(language);
    // Needed after the change of language, because the new strings alone don't touch the label. In
    // the rows without a click, the title comes from this call alone.
    c_->chart.AggiornaTitoloGrafico();
    // Both toggles start pressed, so one click hides the series.
    if (releaseTemperature)
        w.chkTemp->click();
    if (releaseHumidity)
        w.chkRH->click();
    QCOMPARE(w.TitoloGrafico->text(), title);
    QCOMPARE(w.Series1->visible(), !releaseTemperature);
    QCOMPARE(w.Series2->visible(), !releaseHumidity);
}

void HistoryChartTest::seriesColorsAreChosenAndStored() {
    const DisplayWidgets& w = c_->w;
    const auto swatches = w.ColorTemp->menu()
                              ->findChild<QWidget*>(QStringLiteral("palette"))
                              ->findChildren<QToolButton*>();
    // The swatch is found by its tool tip. If the palette has no such colour, the pointer stays
    // null and the check below ends the test before the click.
    QToolButton* orange = nullptr;
    for (QToolButton* swatch : swatches)
        if (swatch->toolTip() == QStringLiteral("#FF6600"))
            orange = swatch;
    QVERIFY(orange);
    orange->click();
    QCOMPARE(w.Series1->pen().color(), QColor(0xFF6600));
    // Red FF is the lowest byte of the stored number and blue 00 the highest.
    QCOMPARE(c_->stored(QStringLiteral("colore_temp")), 0x0066FF);

    // The answer is laid down before the action is triggered, since the dialog is replaced by the
    // fake prompts. Red 1, green 2 and blue 3 are stored as 0x030201.
    c_->prompts.setColorAnswer(QColor(1, 2, 3));
    w.ColorRH->moreColorsAction()->trigger();
    QCOMPARE(w.ColorRH->color(), QColor(1, 2, 3));
    QCOMPARE(w.Series2->pen().color(), QColor(1, 2, 3));
    QCOMPARE(c_->stored(QStringLiteral("colore_RH")), 0x030201);

    // Cancelled: nothing changes.
    c_->prompts.setColorAnswer(QColor());
    w.ColorTemp->moreColorsAction()->trigger();
    QCOMPARE(w.ColorTemp->color(), QColor(0xFF6600));
    QCOMPARE(w.Series1->pen().color(), QColor(0xFF6600));

    // While the settings are read, a colour is applied but not written back.
    c_->store.setLetturaImpostazioni(true);
    c_->prompts.setColorAnswer(QColor(4, 5, 6));
    w.ColorRH->moreColorsAction()->trigger();
    c_->store.setLetturaImpostazioni(false);
    QCOMPARE(w.Series2->pen().color(), QColor(4, 5, 6));
    // Still the number from the earlier choice; 4, 5, 6 would have been stored as 0x060504.
    QCOMPARE(c_->stored(QStringLiteral("colore_RH")), 0x030201);
}

void HistoryChartTest::drawAllSwitchesSkippingOfHiddenPoints() {
    const DisplayWidgets& w = c_->w;
    // Adaptive sampling makes QCustomPlot draw fewer points where many fall on the same pixels. It
    // is off at first, and a click on DrawAll has to switch it for both series together.
    QVERIFY(!w.Series1->adaptiveSampling() && !w.Series2->adaptiveSampling());
    w.DrawAll->click();
    QVERIFY(w.Series1->adaptiveSampling() && w.Series2->adaptiveSampling());
    w.DrawAll->click();
    QVERIFY(!w.Series1->adaptiveSampling() && !w.Series2->adaptiveSampling());
}

void HistoryChartTest::svuotaEmptiesBothSeries() {
    const DisplayWidgets& w = c_->w;
    for (int i = 0; i < 10; ++i)
        w.History->append(ReadingAt(i, 20, 50), true);
    // Hidden before the emptying, so that the test also covers a series that isn't on screen.
    w.chkRH->click();
    w.Svuota1->click();
    QVERIFY(!w.Series1->hasReadings());
    QVERIFY(!w.Series2->hasReadings());
    QCOMPARE(ChartReadingCount(*w.History), 0);
}

void HistoryChartTest::exportWritesABitmapOfTheChart() {
    const DisplayWidgets& w = c_->w;
    // Shown so that the layout gives the chart its real size, which the picture is compared with.
    c_->form.show();
    for (int i = 0; i < 100; ++i)
        w.History->append(ReadingAt(i, 20 + i % 7, 50 - i % 5), true);
    // Chosen without an ending: the export has to add .bmp itself, and the reader below opens the
    // file under the completed name.
    const QString chosen = dir_.filePath(QStringLiteral("grafico"));
    c_->prompts.setNextFileName(chosen);
    w.AdvBtnEsporta->click();

    QImageReader reader(chosen + QStringLiteral(".bmp"));
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), w.Grafico->size());
    // The chart itself, not a blank picture of its size: the axes, the grid
    // and both series bring many colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
    // Counted over the log of the whole run, so this holds as long as no earlier test exports a
    // picture.
    QCOMPARE(logMessages().count(QStringLiteral("Save bmp")), 1);
}

void HistoryChartTest::exportCancelledOrUnwritableWritesNothing() {
    const DisplayWidgets& w = c_->w;
    // The log still holds the entries of earlier exports, so the comparison at the end is made
    // against this count and not against zero.
    const int saved = int(logMessages().count(QStringLiteral("Save bmp")));
    // No file name has been given to the prompts, which stands for a cancelled dialog. That must
    // pass without a message.
    w.AdvBtnEsporta->click();
    QVERIFY(c_->prompts.texts().filter(QStringLiteral("chart")).isEmpty());

    // The folder "missing" is never created, so the file can't be opened for writing.
    const QString unwritable = dir_.filePath(QStringLiteral("missing/grafico.bmp"));
    c_->prompts.setNextFileName(unwritable);
    w.AdvBtnEsporta->click();
    QVERIFY(!QFile::exists(unwritable));
    // The user has to be told which file failed: exactly one message names the path, it is shown
    // as critical, and no success is logged.
    const QStringList shown = c_->prompts.texts().filter(unwritable);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(c_->prompts.shown().last().icon, Prompts::Icon::Critical);
    QCOMPARE(logMessages().count(QStringLiteral("Save bmp")), saved);
}

void HistoryChartTest::temperaturePointsConvertAndBack() {
    const DisplayWidgets& w = c_->w;
    w.History->append(ReadingAt(100, 20, 55), true);
    w.History->append(ReadingAt(101, 37, 56), true);
    // Converts the points already in the chart: 20 * 9 / 5 + 32 = 68, and 37 gives 98.6. Humidity
    // has no unit to convert and must stay at 55.
    c_->chart.convertTemperatures(true);
    QCOMPARE(ShownValueAt(*w.Series1, 100), 68.0);
    QCOMPARE(ShownValueAt(*w.Series1, 101), 98.6);
    QCOMPARE(ShownValueAt(*w.Series2, 100), 55.0);
    // The way back must give the first values again, with no rounding left over from the
    // Fahrenheit step.
    c_->chart.convertTemperatures(false);
    QCOMPARE(ShownValueAt(*w.Series1, 100), 20.0);
    QCOMPARE(ShownValueAt(*w.Series1, 101), 37.0);
    QCOMPARE(ShownValueAt(*w.Series2, 100), 55.0);
}

void HistoryChartTest::axisLimitsConvertToWholeNumbers_data() {
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("fahrenheitMinimum");
    QTest::addColumn<QString>("fahrenheitMaximum");
    QTest::newRow("defaults") << "0"
                              << "60"
                              << "32"
                              << "140";
    // 37 °C is 98.6 °F, rounded to 99. Back again, 99 °F is 37.2 °C, rounded to 37, so the whole
    // number survives the round trip.
    QTest::newRow("37") << "37"
                        << "60"
                        << "99"
                        << "140";
    // 96.8 is rounded up to 97, where cutting off the decimals would give 96. Back, 97 °F is 36.1
    // °C and gives 36.
    QTest::newRow("36") << "36"
                        << "60"
                        << "97"
                        << "140";
    // 122 is above the old maximum of 60. If the new minimum pushed the maximum up before that was
    // converted, the result would be worked out from 122 and not from 60.
    QTest::newRow("minimum above the old maximum") << "50"
                                                   << "60"
                                                   << "122"
                                                   << "140";
    // A text that is no number is left as it is in both directions, and the other limit is still
    // converted.
    QTest::newRow("no number") << "abc"
                               << "60"
                               << "abc"
                               << "140";
}

void HistoryChartTest::axisLimitsConvertToWholeNumbers() {
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, fahrenheitMinimum);
    QFETCH(QString, fahrenheitMaximum);
    const DisplayWidgets& w = c_->w;
    // setText goes past the key filter, which is how "abc" can get into the edit.
    w.AyMin->setText(minimum);
    w.AyMax->setText(maximum);

    // The unit changes before the limits do. Under °C the ceiling is 125, and a converted maximum
    // of 140 would be cut.
    c_->sensor.lettura.UnitaTemp = QStringLiteral("°F");
    c_->chart.convertAxisLimits(true);
    QCOMPARE(w.AyMin->text(), fahrenheitMinimum);
    QCOMPARE(w.AyMax->text(), fahrenheitMaximum);
    QCOMPARE(w.Label12->text(), QStringLiteral("°F"));
    QCOMPARE(w.Label15->text(), QStringLiteral("°F"));

    c_->sensor.lettura.UnitaTemp = QStringLiteral("°C");
    c_->chart.convertAxisLimits(false);
    QCOMPARE(w.AyMin->text(), minimum);
    QCOMPARE(w.AyMax->text(), maximum);
    QCOMPARE(w.Label12->text(), QStringLiteral("°C"));
}

void HistoryChartTest::marksTipNamesThePointUnderTheMouse() {
    const DisplayWidgets& w = c_->w;
    c_->form.show();
    // Pixel positions mean something only once the window is laid out and on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&c_->form));
    const double t0 = ChartKey(c_->clock.now());
    for (int i = 0; i <= 10; ++i)
        w.History->append(ReadingAt(t0 + 10 * i, 20 + i, 50), true);
    w.chkRH->click();
    // The automatic axes must have taken in the readings before a value is turned into a pixel, or
    // the position would belong to the old range.
    w.Grafico->replot();
    // The reading with i = 5 lies at t0 + 50 with the value 25.
    const QPointF fifth(w.Grafico->xAxis->coordToPixel(t0 + 50),
                        w.Grafico->yAxis->coordToPixel(25));
    const QString expected = MarkTipText(t0 + 50, 25);

    auto* tip = w.Grafico->findChild<ChartMarksTip*>();
    QVERIFY(tip);
    QCOMPARE(tip->textAt(fifth), expected);
    // The temperatures rise from bottom left to top right, so the top left corner is far from all
    // of them and gives an empty text.
    QCOMPARE(tip->textAt(w.Grafico->axisRect()->topLeft() + QPointF(5, 5)), QString());

    QMouseEvent move(QEvent::MouseMove, fifth, w.Grafico->mapToGlobal(fifth), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent straight to the chart, so the real mouse pointer plays no part. The tip is then waited
    // for, as it need not be up at once.
    QCoreApplication::sendEvent(w.Grafico, &move);
    QTRY_COMPARE(QToolTip::text(), expected);

    // The same spot with the series hidden: a point that can't be seen must not be named.
    w.chkTemp->click();
    QCOMPARE(tip->textAt(fifth), QString());
}

void HistoryChartTest::fullScreenAndBack() {
    const DisplayWidgets& w = c_->w;
    c_->form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c_->form));
    // Kept because full screen makes the chart a window of its own. Each way back has to return it
    // to this parent, visible and with the button hidden again.
    QWidget* home = w.Grafico->parentWidget();
    QTest::mouseDClick(w.Grafico, Qt::LeftButton, {}, w.Grafico->rect().center());
    QVERIFY(w.Grafico->isWindow());
    QVERIFY(w.Grafico->windowState() & Qt::WindowFullScreen);
    QVERIFY(w.btnFullScreen->isVisible());

    w.btnFullScreen->click();
    QVERIFY(!w.Grafico->isWindow());
    QCOMPARE(w.Grafico->parentWidget(), home);
    QVERIFY(w.Grafico->isVisible());
    QVERIFY(!w.btnFullScreen->isVisible());

    // Closing the full-screen chart brings it back as well.
    c_->chart.GraficoDblClick();
    QVERIFY(w.Grafico->isWindow());
    // Closing normally leaves a widget hidden. Here the chart must end up visible in its old place
    // instead.
    w.Grafico->close();
    QVERIFY(!w.Grafico->isWindow());
    QVERIFY(w.Grafico->isVisible());
    QVERIFY(!w.btnFullScreen->isVisible());

    // Esc too, on the chart or on the button that has the focus.
    for (QWidget* focus :
         {static_cast<QWidget*>(w.Grafico), static_cast<QWidget*>(w.btnFullScreen)}) {
        // Entered anew for each widget, because the key press of the round before has already
        // brought the chart back.
        c_->chart.GraficoDblClick();
        QVERIFY(w.Grafico->isWindow());
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!w.Grafico->isWindow());
        QCOMPARE(w.Grafico->parentWidget(), home);
        QVERIFY(w.Grafico->isVisible());
        QVERIFY(!w.btnFullScreen->isVisible());
    }
}

void HistoryChartTest::printPreviewInTheActiveLanguage() {
    GestioneLingua lingua;
    // Built before the first click, which comes ahead of any setActiveLanguage call and expects
    // the Italian title.
    new SiLang(&c_->form, mainTable(), &lingua);
    const QString pdfPath = dir_.filePath(QStringLiteral("preview.pdf"));
    c_->prompts.setPreviewFile(pdfPath);
    c_->w.History->append(ReadingAt(ChartKey(c_->clock.now()), 21, 50), true);
    c_->w.AdvBtnStampa->click();
    lingua.setActiveLanguage(Language::English);
    c_->w.AdvBtnStampa->click();
    lingua.setActiveLanguage(Language::Spanish);
    c_->w.AdvBtnStampa->click();
    // The titles are collected in the order of the clicks, so this also shows that the language is
    // looked up at each preview and not once at the start.
    QCOMPARE(c_->prompts.previewTitles(),
             QStringList({QStringLiteral("Ventaro - Anteprima di Stampa"),
                          QStringLiteral("Ventaro - Print Preview"),
                          QStringLiteral("Ventaro - Vista preliminar")}));
    // The size of a file that doesn't exist is 0, so this fails both for a missing and for an
    // empty preview.
    QVERIFY(QFile(pdfPath).size() > 0);
}

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(HistoryChartTest)
#include "tst_HistoryChart.moc"

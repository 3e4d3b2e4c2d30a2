/*
 * Hand-made readings and link signals are fed to the display views, and the results are read back
 * from the controls: memo, chart series, gauges, tray icons and labels. A new DisplayRoom is built
 * for each test; it joins chart, tray and views to one built window, with a fake clock and fake
 * prompts. Data enters through views.show() and views.showModel(), or by emitting a signal of the
 * room's SensorLink, and w() gives access to the controls that should have changed. The log is set
 * up once, before the first room is made.
 */
#include "BuiltWindow.h"
#include "FakeClock.h"
#include "FakePrompts.h"
#include "KeptReadings.h"
#include "common/lang/Languages.h"
#include "common/lang/TranslationTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "monitor/display/DisplayStrings.h"
#include "monitor/display/DisplayWidgets.h"
#include "monitor/display/HistoryChart.h"
#include "monitor/display/ReadingViews.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/sensor/SensorLink.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A reading as the sensor room announces it, derived the way it derives it.
SensorReading reading(double celsius, double humidity, bool fahrenheit = false,
                      bool first = false) {
    SensorReport report;
    report.temperatureC = celsius;
    report.humidity = humidity;
    report.interval = 2;
    const QString unit = fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    // The report stays in Celsius whatever the flag says; only the derived values follow the unit.
    // So reading(25, 50, true) reports 25 and is shown as 77, since 25 * 1.8 + 32 = 77.
    const Lettura values = MakeReading(report, 0, fahrenheit, unit).value();
    // The fixed time lets a memo line be compared whole, starting with 14/03/26 13:48:20.
    return {QDateTime(QDate(2026, 3, 14), QTime(13, 48, 20)), values, report, first, true};
}

// The display room on the controls the program builds, fed by hand.
struct DisplayRoom {
    // Members are built in the order they are declared below, whatever the order here. w refers
    // into window, and chart, tray and views use members declared above them, so a new member must
    // come after those it needs. Destruction runs the other way, with views going first.
    explicit DisplayRoom(const QString& settingsFile)
        : window(clock)
        , w(window.display())
        , store(settingsFile)
        , chart(w, link.state(), strings, store, prompts, clock, &window.form)
        , tray({&window.form, w.TextTrayTemp, w.TextTrayRH, w.CheckTempTrayIcon, w.CheckRHTrayIcon,
                w.ChkAvviaRidotto, w.MostraFinestra1, w.NascondiFinestra1},
               store)
        , views(w, strings, link, chart, tray) {
        // The texts are loaded only after the views have been built, so they must be in place
        // before the first reading is shown, not before construction.
        const auto table = TranslationTable::fromFile(QStringLiteral(":/lang/TMainForm.json"));
        strings.UpdateStrings(
            [&](const QString& id) { return table->message(id, Language::Italian); });
    }

    // Expected lists in the tests rely on this order. The first three are temperature, humidity
    // and dew point.
    QStringList labels() const {
        return {w.LblTemp->text(), w.LblRH->text(), w.LblDP->text(), w.LbLTP->text()};
    }
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false while
    // a parent window is not on screen, and so could not tell the two models apart.
    bool humidityElementsShown() const {
        return !w.vrThermoMeterRH->isHidden() && !w.LblRH->isHidden() && w.Series2->visible();
    }

    FakeClock clock;
    FakePrompts prompts;
    BuiltWindow window;
    DisplayWidgets& w;
    SensorLink link;
    DisplayStrings strings;
    SettingsStore store;
    HistoryChart chart;
    TrayPresence tray;
    ReadingViews views;
};

} // namespace

class tst_ReadingViews : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The log is given the address of this clock, so it lives as long as the suite and not just
    // during initTestCase().
    FakeClock logClock_;
    std::unique_ptr<DisplayRoom> room_;

    DisplayWidgets& w() { return room_->w; }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        InitLog({QStringLiteral("[1] "), dir_.filePath(QStringLiteral("Ventaro.log")), &logClock_});
    }
    // The controls start afresh for each test, but the settings path is the same, so whatever one
    // test leaves in the file is there for the next.
    void init() { room_ = std::make_unique<DisplayRoom>(dir_.filePath(QStringLiteral("s.conf"))); }
    // make_unique in init() builds the new room before the assignment would drop an old one.
    // Resetting here keeps two rooms from being alive at once.
    void cleanup() { room_.reset(); }

    void aReadingReachesEveryView() {
        room_->views.show(reading(25, 50));
        // The memo and the icons write 25 without decimals, while hints and labels keep one. The
        // percent sign follows a space in the label but not in the hint.
        QCOMPARE(w().LogMemo->line(0), QStringLiteral("14/03/26 13:48:20; 25; 50"));
        QCOMPARE(ShownValues(*w().Series1, *w().History), QList<double>{25.0});
        QCOMPARE(ShownValues(*w().Series2, *w().History), QList<double>{50.0});
        QCOMPARE(w().vrThermoMeterTemp->value(), 25.0);
        QCOMPARE(w().vrThermoMeterRH->value(), 50.0);
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("25"));
        QCOMPARE(w().TextTrayRH->text(), QStringLiteral("50"));
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Temperatura Rilevata: 25.0 °C"));
        QCOMPARE(w().TextTrayRH->hint(), QStringLiteral("Umidità Rilevata: 50.0%"));
        QCOMPARE(room_->labels(), (QStringList{"25.0 °C", "50.0 %", "13.9 °C", "28.2 °C"}));
    }

    void theMemoLineFollowsTheModelAndTheUnit() {
        SensorReading temperatureOnly = reading(21.87, 55);
        // The humidity of 55 is still in the reading; the cleared flag alone must keep it out of
        // the memo line.
        temperatureOnly.humidityModel = false;
        room_->views.show(temperatureOnly);
        room_->views.show(reading(25, 50, true));
        QCOMPARE(w().LogMemo->line(0), QStringLiteral("14/03/26 13:48:20; 21.87"));
        QCOMPARE(w().LogMemo->line(1), QStringLiteral("14/03/26 13:48:20; 77; 50"));
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Temperatura Rilevata: 77.0 °F"));
    }

    void iconTextsRoundHalfToEven_data() {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QString>("icon");
        // Both 22.5 and 23.5 lie halfway and go to the even neighbour, 22 and 24. Rounding half up
        // would turn 22.5 into 23, and rounding half away from zero would turn -2.5 into -3.
        QTest::newRow("22.5") << 22.5 << QStringLiteral("22");
        QTest::newRow("23.5") << 23.5 << QStringLiteral("24");
        QTest::newRow("-2.5") << -2.5 << QStringLiteral("-2");
        // Just past the half the nearest integer wins, so the text is not merely cut to 21.
        QTest::newRow("21.51") << 21.51 << QStringLiteral("22");
    }

    void iconTextsRoundHalfToEven() {
        QFETCH(double, celsius);
        QFETCH(QString, icon);
        room_->views.show(reading(celsius, 50));
        QCOMPARE(w().TextTrayTemp->text(), icon);
    }

    void chartPointsOnlyWhileTheChartIsOn() {
        // Switching the chart off stops only its points; the same reading must still reach the
        // memo.
        w().Abilitato2->setChecked(false);
        room_->views.show(reading(25, 50));
        QCOMPARE(ChartReadingCount(*w().History), 0);
        QCOMPARE(w().LogMemo->lineCount(), 1);
    }

    void theTemperatureScaleOnlyGrowsAndPeaksStartAtTheFirst() {
        // The first reading collapses both peak markers onto itself, so the minimum is 70 and not
        // some value the gauge held before. The scale ends 5 beyond the reading, at 75.
        room_->views.show(reading(70, 50, false, true));
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 75.0);
        QCOMPARE(w().vrThermoMeterTemp->peakMinimum(), 70.0);
        QCOMPARE(w().vrThermoMeterRH->peakMaximum(), 50.0);
        // This reading is not a first one, so it only widens what is there: the minimum peak moves
        // to -10 and the lower end to -15, while 70 and 75 stay from the reading before.
        room_->views.show(reading(-10, 40));
        QCOMPARE(w().vrThermoMeterTemp->minimum(), -15.0);
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 75.0);
        QCOMPARE(w().vrThermoMeterTemp->peakMinimum(), -10.0);
        QCOMPARE(w().vrThermoMeterTemp->peakMaximum(), 70.0);
    }

    void theModelShowsOrHidesTheHumidityElements() {
        w().CheckRHTrayIcon->setChecked(false);
        // The wish is set after the box is cleared, so showModel() meets a wish of true beside an
        // unticked box and has to tick it from the wish.
        room_->tray.setIconaRHVoluta(true);
        room_->views.showModel(ShownModel::Humidity);
        QVERIFY(room_->humidityElementsShown());
        QVERIFY(w().chkRH->isChecked() && w().chkRH->isEnabled());
        QVERIFY(w().CheckRHTrayIcon->isChecked());
        QVERIFY(w().TextTrayRH->isWanted());

        // Going back to a temperature model disables the two humidity boxes and also withdraws the
        // icon, although the wish for it was never changed.
        room_->views.showModel(ShownModel::Temperature);
        QVERIFY(!room_->humidityElementsShown());
        QVERIFY(!w().chkRH->isEnabled() && !w().CheckRHTrayIcon->isEnabled());
        QVERIFY(!w().TextTrayRH->isWanted());

        // Not a sensor: the elements stay as the last sensor left them.
        room_->views.showModel(ShownModel::NotASensor);
        QVERIFY(!room_->humidityElementsShown());
    }

    void withoutTheWishTheHumidityIconStaysOff() {
        w().CheckRHTrayIcon->setChecked(false);
        room_->tray.setIconaRHVoluta(false);
        // Same steps as above with the wish set to false: a humidity model alone must not bring
        // the icon back.
        room_->views.showModel(ShownModel::Humidity);
        QVERIFY(!w().CheckRHTrayIcon->isChecked());
        QVERIFY(!w().TextTrayRH->isWanted());
    }

    void theAcquisitionClearsTheMemoAndIdlesTheValues() {
        room_->views.show(reading(25, 50));
        // No sensor is behind the link, so its signals are emitted by hand. The checks follow at
        // once without running the event loop, so the views have to react within the emit.
        Q_EMIT room_->link.acquisitionStarted(true);
        QCOMPARE(w().LogMemo->lineCount(), 0);
        Q_EMIT room_->link.acquisitionIdle(QStringLiteral("Nessuna acquisizione"));
        // Idle labels show 0 with their units, unlike the dash a unit switch leaves when nothing
        // is being acquired.
        QCOMPARE(room_->labels(), (QStringList{"0 °C", "0 %", "0 °C", "0 °C"}));
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Nessuna acquisizione"));
    }

    void aUnitSwitchConvertsWhatIsOnShow_data() {
        QTest::addColumn<bool>("acquiring");
        QTest::addColumn<QStringList>("labels");
        // The dew point shows that full precision is converted: the rounded 13.9 °C would give
        // 57.0 °F, but about 13.85 gives 56.9. LbLTP stays in °C in both rows.
        QTest::newRow("acquiring")
            << true << QStringList{"77.0 °F", "50.0 %", "56.9 °F", "28.2 °C"};
        // With no acquisition running the two converted labels lose their number and keep only the
        // new unit; the humidity is untouched.
        QTest::newRow("stopped") << false << QStringList{"- °F", "50.0 %", "- °F", "28.2 °C"};
    }

    void aUnitSwitchConvertsWhatIsOnShow() {
        QFETCH(bool, acquiring);
        QFETCH(QStringList, labels);
        const SensorReading shown = reading(25, 50);
        room_->views.show(shown);
        Lettura before = shown.values;
        // Only the unit text is changed in this copy. The numbers are still those made for °C, so
        // the conversion is left to whoever receives the signal.
        before.UnitaTemp = QStringLiteral("°F");
        Q_EMIT room_->link.unitChanged(UnitChange{true, acquiring, before});
        QCOMPARE(room_->labels(), labels);
        // Gauge, icon and chart are converted in both rows, even where the labels show a dash.
        QCOMPARE(w().vrThermoMeterTemp->minimum(), 30.0);
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 140.0);
        QCOMPARE(w().vrThermoMeterTemp->value(), 77.0);
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("77"));
        // The one stored point is converted in place, from 25 to 77; no second point is added.
        QCOMPARE(ShownValues(*w().Series1, *w().History), QList<double>{77.0});
    }

    // After a language switch the hints name the last reading in the unit
    // chosen since it came.
    void theHintsAreShownAgainInTheNewLanguage() {
        const SensorReading shown = reading(25, 50);
        room_->views.show(shown);
        Lettura before = shown.values;
        before.UnitaTemp = QStringLiteral("°F");
        Q_EMIT room_->link.unitChanged(UnitChange{true, true, before});
        const auto table = TranslationTable::fromFile(QStringLiteral(":/lang/TMainForm.json"));
        // The strings must be replaced before showHintsAgain(), which builds the hints from them.
        // No new reading is fed, so the views have to remember the last one.
        room_->strings.UpdateStrings(
            [&](const QString& id) { return table->message(id, Language::English); });
        room_->views.showHintsAgain();
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Temperature Detected: 77.0 °F"));
        QCOMPARE(w().TextTrayRH->hint(), QStringLiteral("Humidity Detected: 50.0%"));
    }
};

QTEST_MAIN(tst_ReadingViews)
#include "tst_ReadingViews.moc"

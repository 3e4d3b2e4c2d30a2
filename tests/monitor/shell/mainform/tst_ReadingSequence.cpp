/*
 * Feeds raw sensor reports into the main form and checks what a reading leaves behind: labels,
 * tray icons, memo lines, gauges, chart points and signals. The form passes the bytes to the
 * sensor link and the reading pipeline, whose signals two spies record. A new monitor with cleared
 * settings is built for each test, so the first accepted report is also the one that synchronises
 * the controls with the sensor. Time comes from the fixture's clock, which moves when a test
 * advances it and makes the times in the memo and chart predictable.
 */
#include "KeptReadings.h"
#include "MonitorFixture.h"
#include "WindowPart.h"
#include "common/widgets/OfficeStatusBar.h"
#include "monitor/display/ChartRedraw.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/sensor/ReadingPipeline.h"
#include "monitor/sensor/SensorLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <qcustomplot.h>

namespace {

using Bytes = QList<quint8>;

// 0x09C4 is 2500, or 25.00 °C; 0x1388 is 5000, or 50.00 %. The interval is 2 s and self-heating is
// off.
const Bytes WorkedExample{0x09, 0xC4, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};

// Temperature and humidity are in hundredths, high byte first. A negative temperature is passed as
// its 16-bit two's complement: -250, for -2.5 °C, travels as 0xFF06.
Bytes report(quint16 temperature, quint16 humidity, quint8 interval = 2, quint8 selfHeat = 0) {
    return {quint8(temperature >> 8),
            quint8(temperature),
            0,
            quint8(humidity >> 8),
            quint8(humidity),
            0,
            interval,
            selfHeat};
}

} // namespace

class tst_ReadingSequence : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MonitorFixture> monitor_;
    std::unique_ptr<QSignalSpy> readings_;
    std::unique_ptr<QSignalSpy> sent_;

    const MainWidgets& w() { return monitor_->w(); }
    const SensorLinkState& state() { return monitor_->form().sensorLink(); }
    SensorLink& link() { return monitor_->form().link(); }
    // Calls the form's report handler directly, with no device, so the reading has been handled
    // when this returns and most tests need not wait.
    void feed(const Bytes& bytes) {
        monitor_->form().HidCtlDeviceData(nullptr, 0, bytes.constData(), quint16(bytes.size()));
    }
    // Must come before the report whose texts are to be in Fahrenheit; the check makes sure the
    // switch reached the reading's state.
    void useFahrenheit() {
        w().cmbGradi->setCurrentIndex(1);
        QCOMPARE(state().lettura.UnitaTemp, QStringLiteral("°F"));
    }
    // In the order temperature, humidity, dew point, perceived temperature; the expected lists
    // below follow it.
    QStringList labels() {
        return {w().LblTemp->text(), w().LblRH->text(), w().LblDP->text(), w().LbLTP->text()};
    }

private Q_SLOTS:
    void init() {
        clearSettings();
        monitor_ = std::make_unique<MonitorFixture>();
        monitor_->start();
        // Attached after start(), so the counts begin with the first report a test feeds.
        readings_ =
            std::make_unique<QSignalSpy>(&monitor_->form().link(), &SensorLink::readingArrived);
        sent_ = std::make_unique<QSignalSpy>(&PartOf<ReadingPipeline>(monitor_->form()),
                                             &ReadingPipeline::intervalCorrection);
    }
    void cleanup() {
        // The spies go before the form that owns the objects they watch.
        readings_.reset();
        sent_.reset();
        monitor_.reset();
    }

    void workedExampleInCelsius() {
        // Opened after init() has started the monitor, so the exact comparison of messages below
        // sees none from start-up.
        LogTail log;
        feed(WorkedExample);
        const Lettura& r = state().lettura;
        QCOMPARE(r.Temperatura, 25.0);
        QCOMPARE(r.TemperaturaTesto, QStringLiteral("25.0"));
        // The dew point of 13.85 °C and the perceived 28.23 °C are shown to one decimal.
        QCOMPARE(labels(), (QStringList{"25.0 °C", "50.0 %", "13.9 °C", "28.2 °C"}));
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("25"));
        QCOMPARE(w().TextTrayRH->text(), QStringLiteral("50"));
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Temperatura Rilevata: 25.0 °C"));
        QCOMPARE(w().TextTrayRH->hint(), QStringLiteral("Umidità Rilevata: 50.0%"));
        // The progress bar runs over the sensor's interval of 2 s and starts again at 0 with a
        // reading.
        QCOMPARE(w().AdvOfficeStatusBar1->progressMaximum(), 2);
        QCOMPARE(w().AdvOfficeStatusBar1->progressPosition(), 0);
        // The memo writes numbers without trailing zeros, 25 where the label has 25.0, and takes
        // its time from the fixture's clock.
        QCOMPARE(w().LogMemo->line(0), QStringLiteral("14/03/26 13:48:20; 25; 50"));
        QCOMPARE(w().vrThermoMeterTemp->value(), 25.0);
        QCOMPARE(w().vrThermoMeterRH->value(), 50.0);
        QCOMPARE(log.messages(), QStringList{QStringLiteral("primodatoricevuto")});
        QCOMPARE(readings_->count(), 1);
    }

    void workedExampleInFahrenheit() {
        useFahrenheit();
        feed(WorkedExample);
        // Values are converted before they are rounded: a dew point of 13.85 °C is 56.93 °F, shown
        // as 56.9, whereas the rounded 13.9 °C would give 57.0.
        QCOMPARE(labels(), (QStringList{"77.0 °F", "50.0 %", "56.9 °F", "82.8 °F"}));
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Temperatura Rilevata: 77.0 °F"));
        QCOMPARE(w().LogMemo->line(0), QStringLiteral("14/03/26 13:48:20; 77; 50"));
    }

    void theValidityWindowAppliesAfterCalibration_data() {
        QTest::addColumn<quint16>("temperature");
        QTest::addColumn<int>("calibration");
        QTest::addColumn<QString>("shown"); // empty: dropped

        // The window runs from -39.00 to 127.00 °C, both ends included, and the slider counts
        // tenths of a degree. Thus 127.01 is dropped as it stands but passes at -1 as 126.91,
        // while a valid 126.00 at +30 becomes 129.00 and is dropped.
        QTest::newRow("127.00") << quint16(0x319C) << 0 << QStringLiteral("127.0 °C");
        QTest::newRow("127.01") << quint16(0x319D) << 0 << QString();
        QTest::newRow("127.01 - 0.1") << quint16(0x319D) << -1 << QStringLiteral("126.9 °C");
        QTest::newRow("-39.00") << quint16(0xF0C4) << 0 << QStringLiteral("-39.0 °C");
        QTest::newRow("-39.01") << quint16(0xF0C3) << 0 << QString();
        QTest::newRow("128.00 - 3.0") << quint16(0x3200) << -30 << QStringLiteral("125.0 °C");
        QTest::newRow("126.00 + 3.0") << quint16(0x3138) << 30 << QString();
    }

    void theValidityWindowAppliesAfterCalibration() {
        QFETCH(quint16, temperature);
        QFETCH(int, calibration);
        QFETCH(QString, shown);
        w().TrackBarCalib->setValue(calibration);
        feed(report(temperature, 5000));
        if (shown.isEmpty()) {
            QCOMPARE(w().LblTemp->text(), QStringLiteral("- °C"));
            QCOMPARE(w().LogMemo->lineCount(), 0);
            QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("OF"));
            QCOMPARE(readings_->count(), 0);
            // A dropped report does not use up the first-reading state, so the next good one still
            // synchronises the controls.
            QVERIFY(state().PrimoDato);
        } else {
            QCOMPARE(w().LblTemp->text(), shown);
            QCOMPARE(readings_->count(), 1);
        }
    }

    void humidityIsLimited_data() {
        QTest::addColumn<quint16>("humidity");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("icon");
        // Humidity outside the range is brought to 0.1 or 100 % and the reading is kept, unlike a
        // temperature outside its window. The field is unsigned, so 0xFFFF is 655.35 % and not a
        // negative value; the icon rounds 0.1 to 0.
        QTest::newRow("100.01") << quint16(0x2711) << QStringLiteral("100.0 %")
                                << QStringLiteral("100");
        QTest::newRow("0.00") << quint16(0x0000) << QStringLiteral("0.1 %") << QStringLiteral("0");
        QTest::newRow("0.10") << quint16(0x000A) << QStringLiteral("0.1 %") << QStringLiteral("0");
        QTest::newRow("655.35") << quint16(0xFFFF) << QStringLiteral("100.0 %")
                                << QStringLiteral("100");
    }

    void humidityIsLimited() {
        QFETCH(quint16, humidity);
        QFETCH(QString, shown);
        QFETCH(QString, icon);
        feed(report(2000, humidity));
        QCOMPARE(w().LblRH->text(), shown);
        QCOMPARE(w().TextTrayRH->text(), icon);
    }

    void derivedValues_data() {
        QTest::addColumn<quint16>("temperature");
        QTest::addColumn<quint16>("humidity");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("100 % dew point") << quint16(2000) << quint16(10000) << false
                                         << QStringList{"20.0 °C", "100.0 %", "20.0 °C", "27.4 °C"};
        // Humidex adds 5/9 of the vapour pressure in hPa less 10. At 20 °C and 30 % the pressure
        // is about 7, which gives some 18.3 °C, below the air temperature, so the temperature
        // itself is shown.
        QTest::newRow("humidex below t") << quint16(2000) << quint16(3000) << false
                                         << QStringList{"20.0 °C", "30.0 %", "1.9 °C", "20.0 °C"};
        QTest::newRow("humidex 30/70") << quint16(3000) << quint16(7000) << false
                                       << QStringList{"30.0 °C", "70.0 %", "23.9 °C", "40.9 °C"};
        // The same reading as the row above. The dew point of 75.1 °F comes from the unrounded
        // Celsius value; 23.9 °C would give 75.0.
        QTest::newRow("humidex 30/70 °F")
            << quint16(3000) << quint16(7000) << true
            << QStringList{"86.0 °F", "70.0 %", "75.1 °F", "105.6 °F"};
        QTest::newRow("20/100 °F") << quint16(2000) << quint16(10000) << true
                                   << QStringList{"68.0 °F", "100.0 %", "68.0 °F", "81.3 °F"};
    }

    void derivedValues() {
        QFETCH(quint16, temperature);
        QFETCH(quint16, humidity);
        QFETCH(bool, fahrenheit);
        QFETCH(QStringList, shown);
        if (fahrenheit)
            useFahrenheit();
        feed(report(temperature, humidity));
        QCOMPARE(labels(), shown);
    }

    void iconTextsRoundHalfToEven_data() {
        QTest::addColumn<quint16>("temperature");
        QTest::addColumn<QString>("icon");
        // A tie goes to the even neighbour, so 22.5 falls to 22 and 23.5 rises to 24; 21.51 is no
        // tie and rounds up as usual.
        QTest::newRow("22.5") << quint16(2250) << QStringLiteral("22");
        QTest::newRow("23.5") << quint16(2350) << QStringLiteral("24");
        QTest::newRow("-2.5") << quint16(-250) << QStringLiteral("-2");
        QTest::newRow("21.51") << quint16(2151) << QStringLiteral("22");
    }

    void iconTextsRoundHalfToEven() {
        QFETCH(quint16, temperature);
        QFETCH(QString, icon);
        feed(report(temperature, 5000));
        QCOMPARE(w().TextTrayTemp->text(), icon);
    }

    void memoLineFollowsTheModel() {
        // With the model set to false the memo line leaves out the humidity, though the report
        // still carries it.
        link().setModel(false);
        feed(report(2187, 5500));
        QCOMPARE(w().LogMemo->line(0), QStringLiteral("14/03/26 13:48:20; 21.87"));
        link().setModel(true);
        // Moves the time stamp from :20 to :21, so the second line can be told from the first.
        monitor_->clock.advance(1000);
        feed(report(2187, 5500));
        QCOMPARE(w().LogMemo->line(1), QStringLiteral("14/03/26 13:48:21; 21.87; 55"));
    }

    void shortReportsAreDroppedWhole_data() {
        QTest::addColumn<quint16>("version");
        QTest::addColumn<int>("size");
        // Both sizes are one byte short: version 0x0200 needs 13 bytes, version 0x0100 needs 8.
        QTest::newRow("7 bytes") << quint16(0x0100) << 7;
        QTest::newRow("12 bytes, Bluetooth model") << quint16(0x0200) << 12;
        QTest::newRow("empty") << quint16(0x0100) << 0;
    }

    void shortReportsAreDroppedWhole() {
        QFETCH(quint16, version);
        QFETCH(int, size);
        link().setDeviceVersion(version);
        // Sets up one report to skip, to show that a short report does not count as the skipped
        // one: the counter must still be 1 afterwards.
        link().ignoreNextReport();
        w().PanelAttesa->show();
        Bytes bytes = report(2500, 5000);
        // The buffer holds 13 bytes whatever size is claimed, so the size argument alone makes the
        // report short.
        bytes.resize(13);
        monitor_->form().HidCtlDeviceData(nullptr, 0, bytes.constData(), quint16(size));
        QCOMPARE(state().LettureDaIgnorare, 1);
        QVERIFY(!w().PanelAttesa->isHidden());
        QCOMPARE(w().LogMemo->lineCount(), 0);
        QVERIFY(state().PrimoDato);
    }

    void oneReportIsIgnoredAfterASettingsWrite() {
        link().ignoreNextReport();
        w().PanelAttesa->show();
        feed(WorkedExample);
        QCOMPARE(state().LettureDaIgnorare, 0);
        // The skipped report leaves the waiting panel up; the next one, which is accepted, takes
        // it down. isHidden() tells the panel's own state even while its window is not on screen.
        QVERIFY(!w().PanelAttesa->isHidden());
        QCOMPARE(w().LogMemo->lineCount(), 0);
        QVERIFY(state().PrimoDato);
        feed(WorkedExample);
        QVERIFY(w().PanelAttesa->isHidden());
        QCOMPARE(w().LogMemo->lineCount(), 1);
    }

    void theFirstReportSynchronisesTheSensor() {
        // The controls are made to differ from the report that follows, which says interval 5 and
        // self-heating off.
        w().TrackBarRitardo->setValue(2);
        w().ChkSelfHeat->setChecked(true);
        LogTail log;
        feed(report(2500, 5000, 5, 0));
        QCOMPARE(sent_->count(), 1);
        // The window's interval wins and is sent to the sensor. Self-heating goes out as true, the
        // box's state before the report cleared it.
        QCOMPARE(sent_->at(0).at(0).value<quint8>(), quint8(2));
        QVERIFY(sent_->at(0).at(1).toBool());
        QVERIFY(!w().ChkSelfHeat->isChecked());
        QVERIFY(!state().PrimoDato);
        // The first reading sets both ends of the peak range, so no earlier value can linger as a
        // peak.
        QCOMPARE(w().vrThermoMeterTemp->peakMinimum(), 25.0);
        QCOMPARE(w().vrThermoMeterTemp->peakMaximum(), 25.0);
        QCOMPARE(w().vrThermoMeterRH->peakMinimum(), 50.0);
        QCOMPARE(w().vrThermoMeterRH->peakMaximum(), 50.0);
        // Still interval 5 and now self-heating on, yet nothing is sent and the box stays off: the
        // controls are synchronised by the first report alone.
        feed(report(2600, 4000, 5, 1));
        QCOMPARE(sent_->count(), 1);
        QVERIFY(!w().ChkSelfHeat->isChecked());
        QCOMPARE(w().vrThermoMeterTemp->peakMaximum(), 26.0);
        QCOMPARE(w().vrThermoMeterRH->peakMinimum(), 40.0);
        // No sensor is selected, so the command goes nowhere.
        QCOMPARE(log.messages(), (QStringList{QStringLiteral("primodatoricevuto"),
                                              QStringLiteral("Send to sensor..."),
                                              QStringLiteral("not assigned")}));
    }

    void aMatchingIntervalNeedsNoWrite() {
        // The interval equals the window's default of 2, so nothing is written, but the
        // self-heating box still follows the report.
        feed(report(2500, 5000, 2, 1));
        QVERIFY(sent_->isEmpty());
        QVERIFY(w().ChkSelfHeat->isChecked());
    }

    void bluetoothSwitchesFollowTheFirstReport_data() {
        QTest::addColumn<quint16>("version");
        QTest::addColumn<bool>("followed");
        QTest::newRow("Bluetooth model") << quint16(0x0200) << true;
        QTest::newRow("other model") << quint16(0x0100) << false;
    }

    void bluetoothSwitchesFollowTheFirstReport() {
        QFETCH(quint16, version);
        QFETCH(bool, followed);
        link().setDeviceVersion(version);
        Bytes bytes = report(2500, 5000);
        // Five more bytes make up the 13 of the Bluetooth model. With version 0x0100 the same long
        // report is accepted and the switches stay as they were.
        bytes << 0 << 1 << 0 << 0 << 1;
        feed(bytes);
        QCOMPARE(w().CheckBTon->isChecked(), followed);
        QVERIFY(!w().CheckBTrilevabile->isChecked());
        QCOMPARE(w().CheckRicaricaON->isChecked(), followed);
    }

    void theTemperatureScaleOnlyGrows() {
        feed(report(7000, 5000));
        // The scale's ends go 5 beyond the reading: 70 °C gives 75, and -10 °C gives -15. The
        // second reading widens the lower end without pulling the upper one back.
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 75.0);
        QCOMPARE(w().vrThermoMeterTemp->minimum(), 0.0);
        feed(report(quint16(-1000), 5000));
        QCOMPARE(w().vrThermoMeterTemp->minimum(), -15.0);
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 75.0);
        QCOMPARE(w().vrThermoMeterRH->maximum(), 100.0);
    }

    void chartPointsOnlyWhileTheChartIsOn() {
        w().Abilitato2->setChecked(false);
        feed(WorkedExample);
        QCOMPARE(ChartReadingCount(*w().History), 0);
        // Switching the chart on does not bring back the reading fed while it was off, hence a
        // count of 1 and not 2.
        w().Abilitato2->setChecked(true);
        feed(WorkedExample);
        QCOMPARE(ChartReadingCount(*w().History), 1);
        const double now = QCPAxisTickerDateTime::dateTimeToKey(monitor_->clock.now());
        QCOMPARE(ShownValueAt(*w().Series1, now), 25.0);
        QCOMPARE(ShownValueAt(*w().Series2, now), 50.0);
    }

    // Hidden in the notification area or minimised, the window records and
    // shows in the icons every reading but draws no chart; back on screen it
    // shows them all at once.
    void outOfSightNothingIsDrawnAndNothingLost_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("hidden in the notification area") << false;
        QTest::newRow("minimised") << true;
    }
    void outOfSightNothingIsDrawnAndNothingLost() {
        QFETCH(bool, minimised);
        TMainForm& form = monitor_->form();
        w().Abilitato2->setChecked(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy drawn(w().Grafico, &QCustomPlot::afterReplot);
        feed(report(2000, 5000));
        // Waits for the first drawing, so that it cannot be taken later for one made out of sight.
        QTRY_VERIFY(!drawn.isEmpty());

        // This desktop has no notification area: the window hides as it
        // hides where there is one.
        TrayPresence& tray = PartOf<TrayPresence>(form);
        if (minimised)
            tray.NascondiFinestra1Click();
        else
            form.hide();
        QCoreApplication::processEvents();
        // Hiding or minimising may itself cause a drawing; once its events are processed the count
        // starts from zero.
        drawn.clear();
        for (const quint16 temperature : {2100, 2200, 2300}) {
            monitor_->clock.advance(2000);
            feed(report(temperature, 5000));
        }
        QCoreApplication::processEvents();
        QCOMPARE(drawn.size(), 0);
        // No redraw is even scheduled, so none is merely late. The count of 4 is the reading fed
        // in view plus the three fed out of sight.
        QCOMPARE(w().GraficoRedraw->pendingIn(), -1);
        QCOMPARE(ChartReadingCount(*w().History), 4);
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("23"));

        tray.MostraFinestra1Click();
        // One drawing brings in the three missed readings together, and the newest, 23 °C, stands
        // at the current time.
        QTRY_COMPARE(drawn.size(), 1);
        const double now = QCPAxisTickerDateTime::dateTimeToKey(monitor_->clock.now());
        QCOMPARE(ShownValueAt(*w().Series1, now), 23.0);
    }
};

// The form consists of widgets, so a full application object is needed here.
QTEST_MAIN(tst_ReadingSequence)
#include "tst_ReadingSequence.moc"

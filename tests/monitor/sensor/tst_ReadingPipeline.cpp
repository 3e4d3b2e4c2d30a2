/*
 * Feeds raw sensor reports to a ReadingPipeline and checks what it announces, what it drops and
 * how the widgets follow. A new SensorRoom is built before each test function and data row, so
 * slider values, the first-reading flag and the ignore counter don't carry over; the log file is
 * shared by the whole run. A test sets widgets or link state, calls feed(), then reads the spies
 * and state(). To see the effects of a finished reading, finishLast() must follow feed().
 */
#include "BuiltWindow.h"
#include "FakeClock.h"
#include "LogMessages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/sensor/ReadingPipeline.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/SensorWidgets.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Bytes = QList<quint8>;

// High byte first, in hundredths: 0x09C4 is 2500, or 25.0 °C, and 0x1388 is 5000, or 50.0 %. Byte
// 6 is the interval, 2, and byte 7 the self-heating flag, off.
const Bytes WorkedExample{0x09, 0xC4, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};

// A temperature below zero is passed as its two's complement: -39.00 goes in as 0xF0C4, which is
// 65536 - 3900.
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

// The sensor room's pipeline on the controls the program builds; what it
// announces is caught on the link.
struct SensorRoom {
    // Members are built in the order they are declared, so the link must stay above the pipeline,
    // and both above the spies that attach to them.
    SensorRoom()
        : window(clock)
        , w(window.sensor())
        , pipeline(w, link, clock)
        , readings(&link, &SensorLink::readingArrived)
        , corrections(&pipeline, &ReadingPipeline::intervalCorrection) {}

    // A negative size means the real length. Any other value is passed on as the claimed length
    // while the buffer stays as it is.
    void feed(const Bytes& bytes, int size = -1) {
        pipeline.HidCtlDeviceData(nullptr, 0, bytes.constData(),
                                  quint16(size < 0 ? bytes.size() : size));
    }
    // The reading last announced, handed back as the window does once the
    // displays have shown it.
    SensorReading finishLast() {
        // last() needs an announced reading, so the report fed before must have been accepted.
        const auto reading = readings.last().at(0).value<SensorReading>();
        pipeline.finishReading(reading);
        return reading;
    }

    FakeClock clock;
    BuiltWindow window;
    SensorWidgets& w;
    SensorLink link;
    ReadingPipeline pipeline;
    QSignalSpy readings;
    QSignalSpy corrections;
};

} // namespace

class tst_ReadingPipeline : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Separate from the room's clock, which is destroyed in cleanup() while the log goes on
    // through the run.
    FakeClock logClock_;
    std::unique_ptr<SensorRoom> room_;

    SensorWidgets& w() { return room_->w; }
    const SensorLinkState& state() { return room_->link.state(); }

private Q_SLOTS:
    void initTestCase() {
        qRegisterMetaType<SensorReading>();
        QVERIFY(dir_.isValid());
        InitLog({QStringLiteral("[1] "), dir_.filePath(QStringLiteral("Ventaro.log")), &logClock_});
    }
    void init() { room_ = std::make_unique<SensorRoom>(); }
    void cleanup() { room_.reset(); }

    void aReportIsAnnouncedAsOneReading() {
        room_->feed(WorkedExample);
        QCOMPARE(room_->readings.count(), 1);
        const auto reading = room_->readings.at(0).at(0).value<SensorReading>();
        QCOMPARE(reading.at, room_->clock.now());
        QCOMPARE(reading.values.TemperaturaTesto, QStringLiteral("25.0"));
        QCOMPARE(reading.values.UmiditaTesto, QStringLiteral("50.0"));
        QCOMPARE(reading.values.UnitaTemp, QStringLiteral("°C"));
        QCOMPARE(reading.report.interval, quint8(2));
        QVERIFY(reading.first);
        QVERIFY(reading.humidityModel);
        QCOMPARE(state().lettura.Temperatura, 25.0);
    }

    void theUnitSelectorChoosesTheDerivation() {
        // With signals blocked the index change sets off no handler, so the unit in the link state
        // is set by hand below.
        w().cmbGradi->blockSignals(true);
        w().cmbGradi->setCurrentIndex(1);
        Lettura fahrenheit = state().lettura;
        fahrenheit.UnitaTemp = QStringLiteral("°F");
        room_->link.setReading(fahrenheit);
        room_->feed(WorkedExample);
        const Lettura r = room_->readings.last().at(0).value<SensorReading>().values;
        QCOMPARE((QStringList{r.TemperaturaTesto, r.PuntoRugiadaTesto, r.TempPercepitaTesto}),
                 (QStringList{"77.0", "56.9", "82.8"}));
    }

    // Calibration is in tenths of a degree and is added before the limits -39.00 and 127.00, both
    // inclusive, are applied. So 127.01 with -1 passes as 126.91, shown as 126.9, and 126.00 with
    // 30 is dropped at 129.00.
    void theValidityWindowAppliesAfterCalibration_data() {
        QTest::addColumn<quint16>("temperature");
        QTest::addColumn<int>("calibration");
        QTest::addColumn<QString>("shown"); // empty: dropped

        QTest::newRow("127.00") << quint16(0x319C) << 0 << QStringLiteral("127.0");
        QTest::newRow("127.01") << quint16(0x319D) << 0 << QString();
        QTest::newRow("127.01 - 0.1") << quint16(0x319D) << -1 << QStringLiteral("126.9");
        QTest::newRow("-39.00") << quint16(0xF0C4) << 0 << QStringLiteral("-39.0");
        QTest::newRow("-39.01") << quint16(0xF0C3) << 0 << QString();
        QTest::newRow("128.00 - 3.0") << quint16(0x3200) << -30 << QStringLiteral("125.0");
        QTest::newRow("126.00 + 3.0") << quint16(0x3138) << 30 << QString();
    }

    void theValidityWindowAppliesAfterCalibration() {
        QFETCH(quint16, temperature);
        QFETCH(int, calibration);
        QFETCH(QString, shown);
        w().TrackBarCalib->setValue(calibration);
        room_->feed(report(temperature, 5000));
        if (shown.isEmpty()) {
            QCOMPARE(room_->readings.count(), 0);
            // A dropped reading must leave this flag set, so that the next valid one still counts
            // as the first.
            QVERIFY(state().PrimoDato);
        } else {
            QCOMPARE(room_->readings.count(), 1);
            QCOMPARE(state().lettura.TemperaturaTesto, shown);
        }
    }

    // For version 0x0200 the switches reach byte 12, so 12 bytes are too few there although the
    // first eight are complete.
    void shortReportsAreDroppedWhole_data() {
        QTest::addColumn<quint16>("version");
        QTest::addColumn<int>("size");
        QTest::newRow("7 bytes") << quint16(0x0100) << 7;
        QTest::newRow("12 bytes, Bluetooth model") << quint16(0x0200) << 12;
        QTest::newRow("empty") << quint16(0x0100) << 0;
    }

    void shortReportsAreDroppedWhole() {
        QFETCH(quint16, version);
        QFETCH(int, size);
        room_->link.setDeviceVersion(version);
        room_->link.ignoreNextReport();
        w().PanelAttesa->show();
        Bytes bytes = report(2500, 5000);
        bytes.resize(13);
        room_->feed(bytes, size);
        // A short report doesn't use up the ignore counter, and the waiting panel stays up.
        QCOMPARE(state().LettureDaIgnorare, 1);
        QVERIFY(!w().PanelAttesa->isHidden());
        QCOMPARE(room_->readings.count(), 0);
    }

    // The first full report takes the counter from 1 to 0 without being announced or hiding the
    // panel; the second is announced and hides it. isHidden() reads the panel's own state, whereas
    // isVisible() also depends on its parents being shown.
    void oneReportIsIgnoredAfterASettingsWrite() {
        room_->link.ignoreNextReport();
        w().PanelAttesa->show();
        room_->feed(WorkedExample);
        QCOMPARE(state().LettureDaIgnorare, 0);
        QVERIFY(!w().PanelAttesa->isHidden());
        QCOMPARE(room_->readings.count(), 0);
        room_->feed(WorkedExample);
        QVERIFY(w().PanelAttesa->isHidden());
        QCOMPARE(room_->readings.count(), 1);
    }

    void finishingRestartsTheProgress() {
        w().AdvOfficeStatusBar1->setProgressPosition(1);
        room_->feed(report(2500, 5000, 5));
        room_->finishLast();
        QCOMPARE(w().AdvOfficeStatusBar1->progressMaximum(), 5);
        QCOMPARE(w().AdvOfficeStatusBar1->progressPosition(), 0);
    }

    void theFirstReportSynchronisesTheSensor() {
        w().TrackBarRitardo->setValue(2);
        w().ChkSelfHeat->setChecked(true);
        // Starting from the current size skips messages that earlier tests left in the shared log.
        const qint64 logStart = QFile(LogFilePath()).size();
        room_->feed(report(2500, 5000, 5, 0));
        room_->finishLast();
        QCOMPARE(room_->corrections.count(), 1);
        // Slider 2 and reported 5 differ, and the correction carries the slider's 2. Self-heating
        // goes the other way: the box takes the report's 0.
        QCOMPARE(room_->corrections.at(0).at(0).value<quint8>(), quint8(2));
        QVERIFY(room_->corrections.at(0).at(1).toBool());
        QVERIFY(!w().ChkSelfHeat->isChecked());
        QVERIFY(!state().PrimoDato);

        // The interval still differs and self-heating is now 1, yet no second correction or change
        // of the box follows, since the first reading is past.
        room_->feed(report(2600, 4000, 5, 1));
        QVERIFY(!room_->readings.last().at(0).value<SensorReading>().first);
        room_->finishLast();
        QCOMPARE(room_->corrections.count(), 1);
        QVERIFY(!w().ChkSelfHeat->isChecked());
        QCOMPARE(LogMessages(LogFilePath(), logStart),
                 QStringList{QStringLiteral("primodatoricevuto")});
    }

    void aMatchingIntervalNeedsNoWrite() {
        w().TrackBarRitardo->setValue(2);
        room_->feed(report(2500, 5000, 2, 1));
        room_->finishLast();
        QCOMPARE(room_->corrections.count(), 0);
        QVERIFY(w().ChkSelfHeat->isChecked());
    }

    // Version 0x0100 gets the same extra bytes with all three switches on, to show that they leave
    // its boxes unchecked.
    void bluetoothSwitchesFollowTheFirstReport_data() {
        QTest::addColumn<quint16>("version");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("discoverable");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<bool>("followed");
        QTest::newRow("on and charging") << quint16(0x0200) << true << false << true << true;
        QTest::newRow("discoverable") << quint16(0x0200) << false << true << false << true;
        QTest::newRow("other model") << quint16(0x0100) << true << true << true << false;
    }

    void bluetoothSwitchesFollowTheFirstReport() {
        QFETCH(quint16, version);
        QFETCH(bool, on);
        QFETCH(bool, discoverable);
        QFETCH(bool, charging);
        QFETCH(bool, followed);
        room_->link.setDeviceVersion(version);
        Bytes bytes = report(2500, 5000);
        // These are bytes 8 to 12: on at 9, discoverable at 10, charging at 12.
        bytes << 0 << quint8(on) << quint8(discoverable) << 0 << quint8(charging);
        room_->feed(bytes);
        room_->finishLast();
        QCOMPARE(w().CheckBTon->isChecked(), followed && on);
        QCOMPARE(w().CheckBTrilevabile->isChecked(), followed && discoverable);
        QCOMPARE(w().CheckRicaricaON->isChecked(), followed && charging);
    }
};

// The tests work on real widgets, so they need this runner, which creates the application object.
QTEST_MAIN(tst_ReadingPipeline)
#include "tst_ReadingPipeline.moc"

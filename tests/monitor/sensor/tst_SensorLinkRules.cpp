/*
 * Checks the plain functions around the sensor link: recognising a model from its entry text,
 * laying out the settings command and its output report, and wording log, error, time and slider
 * texts. Inputs go straight in and results are compared whole, with no device, window or shared
 * state, so the tests can run in any order. The larger tables pair a _data function with the test
 * of the same name.
 */
#include "monitor/sensor/AcquisitionTexts.h"
#include "monitor/sensor/SensorCommandBytes.h"
#include "monitor/sensor/SensorModel.h"

#include <QTest>

namespace {

// The cast keeps the low eight bits, so 250 becomes the byte 0xFA whether or not char is signed.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// Expects a length no smaller than the head, since it fills up with zeros and doesn't cut.
QByteArray padded(QByteArray head, int length) {
    head.append(QByteArray(length - head.size(), '\0'));
    return head;
}

} // namespace

class tst_SensorLinkRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Case doesn't matter, and RH wins when BT is named too. The suffix must stand apart:
    // "PellagoRH" falls back to the temperature model, while a text without the family name is no
    // sensor.
    void modelFromTheEntryText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SensorModel>("model");
        QTest::newRow("humidity") << "Pellago RH" << SensorModel::Humidity;
        QTest::newRow("lower case") << "pellago rh" << SensorModel::Humidity;
        QTest::newRow("both models named") << "Pellago BT / Pellago RH" << SensorModel::Humidity;
        QTest::newRow("bluetooth") << "PELLAGO BT 2" << SensorModel::TemperatureBluetooth;
        QTest::newRow("temperature") << "Pellago T" << SensorModel::Temperature;
        QTest::newRow("suffix not apart") << "PellagoRH" << SensorModel::Temperature;
        QTest::newRow("keyboard") << "USB Keyboard" << SensorModel::NotASensor;
        QTest::newRow("identifiers") << "Device VID=4D8 PID=3F" << SensorModel::NotASensor;
    }

    void modelFromTheEntryText() {
        QFETCH(QString, text);
        QFETCH(SensorModel, model);
        QCOMPARE(RecogniseModel(text), model);
    }

    void entryTextAndInformationLines() {
        QCOMPARE(DeviceEntryText(QStringLiteral("Pellago RH"), 0x04D8, 0x003F),
                 QStringLiteral("Pellago RH"));
        // Without a product name the entry shows the IDs in upper-case hex without leading zeros,
        // 3F, whereas the information lines below pad them to four digits, 003F.
        QCOMPARE(DeviceEntryText(QString(), 0x04D8, 0x003F),
                 QStringLiteral("Device VID=4D8 PID=3F"));
        QCOMPARE(DeviceEntryText(QString(), 0xABCD, 0x0001),
                 QStringLiteral("Device VID=ABCD PID=1"));

        HidDeviceInfo device;
        device.manufacturer = QStringLiteral("Norvane");
        device.product = QStringLiteral("Pellago RH");
        device.serial = QStringLiteral("A1");
        device.vendorId = 0x04D8;
        device.productId = 0x003F;
        device.version = 0x0200;
        const DeviceInfoLabels labels{"Produttore: ", "Nome Prodotto: ", "Seriale: ",
                                      "VendorID: ",   "ProductID: ",     "Versione: "};
        QCOMPARE(DeviceInfoLines(labels, device),
                 (QStringList{"Produttore: Norvane", "Nome Prodotto: Pellago RH", "Seriale: A1",
                              "VendorID: 04D8", "ProductID: 003F", "Versione: 0200"}));
    }

    // A report is a zero byte followed by the command, then padded with zeros or cut to the asked
    // length: 9 holds the eight-byte command exactly, and 3 keeps just its first two bytes.
    // Version 0x0200 selects the eight-byte command and 0x0100 the two-byte one, which has no
    // place for charging.
    void outputReports_data() {
        SensorSettings allOn;
        allOn.interval = 2;
        allOn.bluetoothOn = allOn.bluetoothDiscoverable = allOn.charging = true;
        // Fields not set here must default to false, as the expected bytes have zeros for them.
        SensorSettings heating;
        heating.interval = 10;
        heating.selfHeating = true;
        heating.charging = true;

        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("two-byte command")
            << OutputReport(SettingsCommand(heating, 0x0100), 65) << padded(bytes({0, 10, 1}), 65);
        QTest::newRow("eight-byte command") << OutputReport(SettingsCommand(allOn, 0x0200), 65)
                                            << padded(bytes({0, 2, 0, 0, 1, 1, 0, 1, 0}), 65);
        QTest::newRow("only charging")
            << OutputReport(EightByteCommand(heating), 9) << bytes({0, 10, 1, 0, 0, 0, 0, 1, 0});
        QTest::newRow("shorter than the command")
            << OutputReport(EightByteCommand(allOn), 3) << bytes({0, 2, 0});
        QTest::newRow("longer than 65 bytes")
            << OutputReport(TwoByteCommand(250, false), 129) << padded(bytes({0, 250, 0}), 129);
    }

    void outputReports() {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, expected);
        QCOMPARE(report, expected);
    }

    // Command bytes are written in decimal, each followed by a space, the last one too. The error
    // code is in hex, so 19 appears as 13.
    void logAndErrorTexts() {
        QCOMPARE(CommandLogText(TwoByteCommand(10, true)), QStringLiteral("10 1 "));
        QCOMPARE(CommandLogText(bytes({2, 0, 0, 1, 1, 0, 1, 0})),
                 QStringLiteral("2 0 0 1 1 0 1 0 "));
        QCOMPARE(WriteErrorText({19, QStringLiteral("No such device")}),
                 QStringLiteral("WRITE ERROR: No such device (13)"));
        QCOMPARE(WriteErrorText({0x1F, QStringLiteral("x")}),
                 QStringLiteral("WRITE ERROR: x (1F)"));
    }

    // Milliseconds are cut off, not rounded: 59999 gives 59 s. Hours run on past 24, and a
    // negative span counts as zero.
    void elapsedTime_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << " 0h 0m 0s ";
        QTest::newRow("truncated") << qint64(((3 * 60 + 2) * 60 + 5) * 1000 + 900) << " 3h 2m 5s ";
        QTest::newRow("whole seconds") << qint64(((1 * 60 + 5) * 60 + 3) * 1000) << " 1h 5m 3s ";
        QTest::newRow("just short of a minute") << qint64(59999) << " 0h 0m 59s ";
        QTest::newRow("beyond a day") << qint64(26LL * 3600 * 1000) << " 26h 0m 0s ";
        QTest::newRow("clock set back") << qint64(-5000) << " 0h 0m 0s ";
    }

    void elapsedTime() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(ElapsedTimeText(ms), text);
    }

    // An interval of 45 stays in seconds, while 60 and above split into minutes and seconds: 250
    // is 4 × 60 + 10. Calibration comes in tenths, and a zero decimal is left out, so -30 reads
    // -3.
    void sliderTexts() {
        QCOMPARE(IntervalHint(1), QStringLiteral("[ 1 secondi ]"));
        QCOMPARE(IntervalHint(45), QStringLiteral("[ 45 secondi ]"));
        QCOMPARE(IntervalHint(60), QStringLiteral("[ 1 minuti e 0 secondi ]"));
        QCOMPARE(IntervalHint(90), QStringLiteral("[ 1 minuti e 30 secondi ]"));
        QCOMPARE(IntervalHint(250), QStringLiteral("[ 4 minuti e 10 secondi ]"));
        QCOMPARE(CalibrationText(0), QStringLiteral("0°C"));
        QCOMPARE(CalibrationText(-15), QStringLiteral("-1.5°C"));
        QCOMPARE(CalibrationText(7), QStringLiteral("0.7°C"));
        QCOMPARE(CalibrationText(-30), QStringLiteral("-3°C"));
    }
};

// These functions need no application object, so the runner creates none.
QTEST_APPLESS_MAIN(tst_SensorLinkRules)
#include "tst_SensorLinkRules.moc"

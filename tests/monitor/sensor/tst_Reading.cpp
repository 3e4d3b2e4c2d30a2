/*
 * Checks the way from raw report bytes to the texts and numbers shown to a user. DecodeReport
 * turns bytes into a SensorReport if there are enough for the device version; MakeReading applies
 * the calibration, drops temperatures out of range, derives dew point and perceived temperature,
 * and converts to Fahrenheit if asked. Tables give exact examples, while two sweeps cover what
 * examples would miss: binary rounding at the limits, and the order of the derived values. The
 * default locale is set to German for the whole run, so a text that followed the locale would
 * fail.
 */
#include "monitor/sensor/Reading.h"

#include <QLocale>
#include <QTest>

namespace {

// A version for which eight bytes are enough, so the short reports built below can be decoded.
constexpr quint16 NoBluetoothVersion = 0x0100;

// A report of the shortest accepted length whose temperature and humidity
// words are set and whose other bytes are zero.
QByteArray ReportBytes(quint16 temperatureWord, quint16 humidityWord) {
    // Both words are stored high byte first, with a byte between them that belongs to neither:
    // 0x09C4 and 0x1388 give 09 C4 00 13 88 00 00 00.
    QByteArray bytes(8, '\0');
    bytes[0] = char(temperatureWord >> 8);
    bytes[1] = char(temperatureWord & 0xFF);
    bytes[3] = char(humidityWord >> 8);
    bytes[4] = char(humidityWord & 0xFF);
    return bytes;
}

std::optional<SensorReport> Decode(const QByteArray& bytes, quint16 version) {
    return DecodeReport(reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()),
                        version);
}

// Goes from the two words to the finished reading in one step. No value means that either the
// decoding or the temperature check refused the report; the unit text follows the flag.
std::optional<Lettura> ReadingOf(quint16 temperatureWord, quint16 humidityWord, int calibration,
                                 bool fahrenheit) {
    const auto report = Decode(ReportBytes(temperatureWord, humidityWord), NoBluetoothVersion);
    if (!report)
        return std::nullopt;
    return MakeReading(*report, calibration, fahrenheit,
                       fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C"));
}

} // namespace

// Tables and tests are paired by name, as in "decode_data" and "decode". The two sweeps have no
// table and loop over their values themselves.
class TestReading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void requiredSize_data();
    void requiredSize();
    void decode_data();
    void decode();
    void validity_data();
    void validity();
    void validityMatchesExactHundredths();
    void derivedValues_data();
    void derivedValues();
    void derivedValuesStayOnTheirSideOfTemperature();

    void oneDecimal_data();
    void oneDecimal();
    void shortestDecimal_data();
    void shortestDecimal();
    void roundHalfEven_data();
    void roundHalfEven();
};

// A decimal comma locale catches any text that follows the locale.
void TestReading::initTestCase() {
    // German writes 25,0 where the expected texts have 25.0. This runs once before all tests, so
    // it holds for each of them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// Only version 0x0200 exactly needs 13 bytes. 0x0201 is back at 8, which rules out a test for
// "0x0200 or later".
void TestReading::requiredSize_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("size");
    QTest::newRow("temperature and humidity model") << 0x0100 << 8;
    QTest::newRow("Bluetooth model") << 0x0200 << 13;
    QTest::newRow("unknown version") << 0x0000 << 8;
    QTest::newRow("later version") << 0x0201 << 8;
}

void TestReading::requiredSize() {
    QFETCH(int, version);
    QFETCH(int, size);
    QCOMPARE(RequiredReportSize(quint16(version)), size);
}

// Rows that must not decode still fill the remaining columns, but the test returns before it looks
// at them.
void TestReading::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("selfHeating");
    QTest::addColumn<bool>("bluetoothOn");
    QTest::addColumn<bool>("discoverable");
    QTest::addColumn<bool>("charging");

    // Read in pairs, 09C4 is 2500 hundredths or 25.00, 1388 is 5000 or 50.00, and 0002 is the
    // interval. The last byte holds the self-heating flag.
    const QByteArray example = QByteArray::fromHex("09C4001388000200");
    QTest::newRow("worked example")
        << example << 0x0100 << true << 25.0 << 50.0 << 2 << false << false << false << false;
    QTest::newRow("seven bytes are too few") << example.left(7) << 0x0100 << false << 0.0 << 0.0
                                             << 0 << false << false << false << false;
    QTest::newRow("empty report") << QByteArray() << 0x0100 << false << 0.0 << 0.0 << 0 << false
                                  << false << false << false;
    QTest::newRow("eight bytes are too few for the Bluetooth model")
        << example << 0x0200 << false << 0.0 << 0.0 << 0 << false << false << false << false;
    // One byte short of the 13 needed; the charging flag is in the thirteenth.
    QTest::newRow("twelve bytes are too few for the Bluetooth model")
        << QByteArray::fromHex("09C4001388000200FF01FFFF") << 0x0200 << false << 0.0 << 0.0 << 0
        << false << false << false << false;

    // The temperature word is signed: 0xFF38 is 65336, less 65536 gives -200, or -2.00.
    QTest::newRow("negative temperature")
        << QByteArray::fromHex("FF38000000000100") << 0x0100 << true << -2.0 << 0.0 << 1 << false
        << false << false << false;
    // Decoding accepts the whole range of the word; impossible temperatures are refused later,
    // when the reading is made.
    QTest::newRow("lowest word") << QByteArray::fromHex("8000000000000100") << 0x0100 << true
                                 << -327.68 << 0.0 << 1 << false << false << false << false;
    QTest::newRow("highest word") << QByteArray::fromHex("7FFF000000000100") << 0x0100 << true
                                  << 327.67 << 0.0 << 1 << false << false << false << false;
    // 0xFFFF is 655.35 and not -0.01, as humidity has no sign. The flag byte here is 0x80, and
    // 0x01 in the next row, so different bits can set it.
    QTest::newRow("humidity is unsigned")
        << QByteArray::fromHex("0000FFFFFF00FA80") << 0x0100 << true << 0.0 << 655.35 << 250 << true
        << false << false << false;

    // All bytes after the eighth are FF, yet the Bluetooth flags stay false, because the version
    // and not the length decides whether they are read.
    QTest::newRow("flags ignored for other models")
        << QByteArray::fromHex("09C4001388000201FFFFFFFFFF") << 0x0100 << true << 25.0 << 50.0 << 2
        << true << false << false << false;
    // In this row and the next two one flag byte is set: the tenth for Bluetooth on, the eleventh
    // for discoverable, the thirteenth for charging. The FF bytes around them must not leak into
    // any flag.
    QTest::newRow("Bluetooth on") << QByteArray::fromHex("09C4001388000200FF0200FF00") << 0x0200
                                  << true << 25.0 << 50.0 << 2 << false << true << false << false;
    QTest::newRow("discoverable") << QByteArray::fromHex("09C4001388000200FF0080FF00") << 0x0200
                                  << true << 25.0 << 50.0 << 2 << false << false << true << false;
    QTest::newRow("charging") << QByteArray::fromHex("09C4001388000200FF0000FF01") << 0x0200 << true
                              << 25.0 << 50.0 << 2 << false << false << false << true;
}

void TestReading::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, version);
    QFETCH(bool, decoded);

    const auto report = Decode(bytes, quint16(version));
    // Compared first, so a report that is wrongly accepted or refused fails here, before its
    // content is used.
    QCOMPARE(report.has_value(), decoded);
    if (!decoded)
        return;
    QTEST(report->temperatureC, "temperature");
    QTEST(report->humidity, "humidity");
    // QTEST wants the exact type of the column, so the interval is converted to int.
    QTEST(int(report->interval), "interval");
    QTEST(report->selfHeating, "selfHeating");
    QTEST(report->bluetoothOn, "bluetoothOn");
    QTEST(report->bluetoothDiscoverable, "discoverable");
    QTEST(report->charging, "charging");
}

// The limits are -39.00 and 127.00, both included, and apply after calibration, which counts in
// tenths of a degree. Rows sit on a limit, one hundredth past it, or are moved across it by the
// calibration.
void TestReading::validity_data() {
    QTest::addColumn<int>("temperatureWord");
    QTest::addColumn<int>("calibration");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("text"); // empty: the report is dropped

    QTest::newRow("127.00") << 0x319C << 0 << false << "127.0";
    QTest::newRow("127.01") << 0x319D << 0 << false << "";
    // 0x319D is 12701 hundredths. One tenth down gives 126.91, which is back inside the range and
    // shows as 126.9.
    QTest::newRow("127.01 calibrated down") << 0x319D << -1 << false << "126.9";
    QTest::newRow("127.00 calibrated up") << 0x319C << 1 << false << "";
    QTest::newRow("126.80 calibrated onto the limit") << 0x3188 << 2 << false << "127.0";
    QTest::newRow("128.00 calibrated down") << 0x3200 << -30 << false << "125.0";
    QTest::newRow("128.00") << 0x3200 << 0 << false << "";
    QTest::newRow("-39.00") << 0xF0C4 << 0 << false << "-39.0";
    QTest::newRow("-39.01") << 0xF0C3 << 0 << false << "";
    QTest::newRow("-39.00 calibrated down") << 0xF0C4 << -1 << false << "";
    // 0xF060 is -40.00, and ten tenths up land exactly on -39.00, which is still valid.
    QTest::newRow("-40.00 calibrated onto the limit") << 0xF060 << 10 << false << "-39.0";
    QTest::newRow("-2.00") << 0xFF38 << 0 << false << "-2.0";
    QTest::newRow("lowest word") << 0x8000 << 30 << false << "";
    QTest::newRow("highest word") << 0x7FFF << -30 << false << "";
    // 127.0 °C is 127 × 1.8 + 32 = 260.6 °F. Checking after the conversion would wrongly drop it,
    // so the limit has to be tested in Celsius.
    QTest::newRow("upper limit is in Celsius") << 0x319C << 0 << true << "260.6";
    QTest::newRow("lower limit is in Celsius") << 0xF0C4 << 0 << true << "-38.2";
    QTest::newRow("dropped in Fahrenheit too") << 0x319D << 0 << true << "";
}

void TestReading::validity() {
    QFETCH(int, temperatureWord);
    QFETCH(int, calibration);
    QFETCH(bool, fahrenheit);
    QFETCH(QString, text);

    const auto reading = ReadingOf(quint16(temperatureWord), 0x1388, calibration, fahrenheit);
    // An empty expected text stands for a dropped report, so the two must agree before any text is
    // compared.
    QCOMPARE(reading.has_value(), !text.isEmpty());
    if (reading)
        QCOMPARE(reading->TemperaturaTesto, text);
}

// Hundredths and tenths are not exact in binary; no combination of report
// and calibration may land on the wrong side of a limit.
void TestReading::validityMatchesExactHundredths() {
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (int word = 0; word <= 0xFFFF; ++word) {
        const auto report = Decode(ReportBytes(quint16(word), 0), NoBluetoothVersion);
        QVERIFY(report);
        const int hundredths = qint16(word);
        for (int calibration = -30; calibration <= 30; ++calibration) {
            // Repeats the calculation in whole hundredths, where nothing is rounded; a tenth of
            // calibration is 10 of them. For 0x319D and -1 that is 12701 - 10 = 12691, within
            // 12700 and so valid.
            const int calibrated = hundredths + calibration * 10;
            const bool expected = calibrated >= -3900 && calibrated <= 12700;
            // A plain comparison with QFAIL names the word and calibration at fault, and builds
            // that text only when something is wrong.
            if (IsValidTemperature(Calibrated(report->temperatureC, calibration)) != expected)
                QFAIL(qPrintable(QStringLiteral("word %1, calibration %2")
                                     .arg(word, 4, 16, QChar('0'))
                                     .arg(calibration)));
        }
    }
}

void TestReading::derivedValues_data() {
    QTest::addColumn<int>("temperatureWord");
    QTest::addColumn<int>("humidityWord");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("dewPoint");
    QTest::addColumn<QString>("perceived");

    // The Fahrenheit row below shows that values are converted before they are rounded: the dew
    // point there is 56.9, while converting the rounded 13.9 would give 57.0.
    QTest::newRow("worked example") << 0x09C4 << 0x1388 << false << "25.0"
                                    << "50.0"
                                    << "13.9"
                                    << "28.2";
    QTest::newRow("worked example in Fahrenheit") << 0x09C4 << 0x1388 << true << "77.0"
                                                  << "50.0"
                                                  << "56.9"
                                                  << "82.8";
    // 0x2711 is 100.01 and is cut to 100.0, so all results match the saturated row further down.
    QTest::newRow("humidity above 100") << 0x07D0 << 0x2711 << false << "20.0"
                                        << "100.0"
                                        << "20.0"
                                        << "27.4";
    // Zero humidity is raised to 0.1, because the dew point takes a logarithm, which has no value
    // at zero. The next row has a true 0.10 and must give the same texts.
    QTest::newRow("no humidity") << 0x07D0 << 0x0000 << false << "20.0"
                                 << "0.1"
                                 << "-58.4"
                                 << "20.0";
    QTest::newRow("lowest humidity") << 0x07D0 << 0x000A << false << "20.0"
                                     << "0.1"
                                     << "-58.4"
                                     << "20.0";
    // In saturated air the dew point equals the temperature, the highest it may get.
    QTest::newRow("saturated air") << 0x07D0 << 0x2710 << false << "20.0"
                                   << "100.0"
                                   << "20.0"
                                   << "27.4";
    QTest::newRow("saturated air in Fahrenheit") << 0x07D0 << 0x2710 << true << "68.0"
                                                 << "100.0"
                                                 << "68.0"
                                                 << "81.3";
    // In dry air the perceived temperature stays at the measured one instead of falling below it.
    QTest::newRow("dry air feels as it is") << 0x07D0 << 0x0BB8 << false << "20.0"
                                            << "30.0"
                                            << "1.9"
                                            << "20.0";
    QTest::newRow("humid heat") << 0x0BB8 << 0x1B58 << false << "30.0"
                                << "70.0"
                                << "23.9"
                                << "40.9";
    QTest::newRow("humid heat in Fahrenheit") << 0x0BB8 << 0x1B58 << true << "86.0"
                                              << "70.0"
                                              << "75.1"
                                              << "105.6";
    QTest::newRow("below freezing") << 0xFC18 << 0x1F40 << false << "-10.0"
                                    << "80.0"
                                    << "-12.8"
                                    << "-10.0";
    QTest::newRow("below freezing in Fahrenheit") << 0xFC18 << 0x1F40 << true << "14.0"
                                                  << "80.0"
                                                  << "9.0"
                                                  << "14.0";
    // A natural logarithm in place of the 0.4343 divisor would show -8.7.
    QTest::newRow("dew point divisor") << 0x0578 << 0x07D0 << false << "14.0"
                                       << "20.0"
                                       << "-8.6"
                                       << "14.0";
}

void TestReading::derivedValues() {
    QFETCH(int, temperatureWord);
    QFETCH(int, humidityWord);
    QFETCH(bool, fahrenheit);

    // Calibration is zero here, so the words alone decide the expected values.
    const auto reading = ReadingOf(quint16(temperatureWord), quint16(humidityWord), 0, fahrenheit);
    QVERIFY(reading);
    QTEST(reading->TemperaturaTesto, "temperature");
    QTEST(reading->UmiditaTesto, "humidity");
    QTEST(reading->PuntoRugiadaTesto, "dewPoint");
    QTEST(reading->TempPercepitaTesto, "perceived");
    // The numbers travel to gauges and chart, so they must be in the same unit.
    QTEST(OneDecimal(reading->Temperatura), "temperature");
    QTEST(OneDecimal(reading->Umidita), "humidity");
    QTEST(OneDecimal(reading->PuntoRugiada), "dewPoint");
    QTEST(OneDecimal(reading->TempPercepita), "perceived");
    QCOMPARE(reading->UnitaTemp, fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C"));
}

void TestReading::derivedValuesStayOnTheirSideOfTemperature() {
    // Both units are checked, as the order of the values has to survive the conversion.
    for (bool fahrenheit : {false, true}) {
        // Goes through the valid range from -39.00 in odd steps, so that many different hundredths
        // occur. The cast below turns a negative value into its signed word: -3900 becomes 0xF0C4.
        for (int hundredths = -3900; hundredths <= 12700; hundredths += 37) {
            for (int humidity = 0; humidity <= 10001; humidity += 97) {
                const auto reading =
                    ReadingOf(quint16(hundredths), quint16(humidity), 0, fahrenheit);
                QVERIFY(reading);
                QVERIFY(reading->TempPercepita >= reading->Temperatura);
                // In nearly saturated air the dew point is calculated to almost the temperature
                // itself, so a tiny rounding error is allowed. The perceived temperature above
                // gets no such allowance.
                QVERIFY(reading->PuntoRugiada <= reading->Temperatura + 1e-9);
                QVERIFY(reading->Umidita >= 0.1 && reading->Umidita <= 100.0);
            }
        }
    }
}

void TestReading::oneDecimal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("one decimal") << 23.5 << "23.5";
    QTest::newRow("negative whole") << -3.0 << "-3.0";
    QTest::newRow("hundred") << 100.0 << "100.0";
    QTest::newRow("rounded down") << 13.8517 << "13.9";
    QTest::newRow("rounded up") << 28.2270 << "28.2";
    // 127.01 less one tenth is 126.91, shown as 126.9.
    QTest::newRow("calibrated edge") << Calibrated(127.01, -1) << "126.9";
    QTest::newRow("no thousands separator") << 1234.56 << "1234.6";
    QTest::newRow("zero") << 0.0 << "0.0";
    // The sign must vanish when the shown digits are all zero, also for -0.04, which only becomes
    // zero by rounding. -0.06 rounds to a real tenth and keeps its sign.
    QTest::newRow("negative zero") << -0.0 << "0.0";
    QTest::newRow("negative rounding to zero") << -0.04 << "0.0";
    QTest::newRow("negative tenth") << -0.06 << "-0.1";
}

void TestReading::oneDecimal() {
    QFETCH(double, value);
    QTEST(OneDecimal(value), "text");
}

// These texts keep as many decimals as the value has and no more, so 55.0 is "55" and 21.87 keeps
// both digits.
void TestReading::shortestDecimal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("hundredths") << 21.87 << "21.87";
    QTest::newRow("whole") << 55.0 << "55";
    QTest::newRow("negative") << -3.5 << "-3.5";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("lowest humidity") << 0.1 << "0.1";
    // Subtracting a tenth is not exact in binary. The text must still be the short 126.91, without
    // a tail of stray digits.
    QTest::newRow("calibrated") << Calibrated(127.01, -1) << "126.91";
    // 21.87 × 1.8 + 32 is 71.366, so a converted value may have three decimals and all of them are
    // kept.
    QTest::newRow("converted") << ToFahrenheit(21.87) << "71.366";
    QTest::newRow("converted limit") << ToFahrenheit(127.0) << "260.6";
    QTest::newRow("thousandth") << 0.001 << "0.001";
    QTest::newRow("negative zero") << -0.0 << "0";
    // Large values appear with all their digits, neither grouped nor in exponent form.
    QTest::newRow("no thousands separator") << 1234567.5 << "1234567.5";
}

void TestReading::shortestDecimal() {
    QFETCH(double, value);
    QTEST(ShortestDecimal(value), "text");
}

void TestReading::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("tie up to even") << 23.5 << 24;
    QTest::newRow("tie down to even") << 22.5 << 22;
    QTest::newRow("negative tie to zero") << -0.5 << 0;
    QTest::newRow("positive tie to zero") << 0.5 << 0;
    QTest::newRow("negative tie to even") << -2.5 << -2;
    QTest::newRow("negative tie away") << -1.5 << -2;
    QTest::newRow("below half") << 45.2 << 45;
    QTest::newRow("above half") << 23.6 << 24;
    QTest::newRow("negative above half") << -3.7 << -4;
    QTest::newRow("whole") << 100.0 << 100;
}

void TestReading::roundHalfEven() {
    QFETCH(double, value);
    // QTEST converts nothing, so the function has to return an int like the column.
    QTEST(RoundHalfEven(value), "rounded");
}

// Nothing here needs a GUI, so a core application runs the tests.
QTEST_GUILESS_MAIN(TestReading)
#include "tst_Reading.moc"

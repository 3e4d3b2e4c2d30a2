/*
 * Checks that scenario text becomes the right devices, reports and events, and that a faulty text
 * is refused with the exact line and reason. Good scenarios are flattened by Describe into a list
 * of texts and compared whole, so one comparison covers each printed field and the order. Bad ones
 * must give no scenario and one expected message. Further tests go through real files, where
 * relative names resolve against the file's folder and messages start with its path. The last ones
 * read the sample scenarios and run the demo's reports through DecodeReport, which ties the sample
 * data to the code that decodes readings.
 */
#include "monitor/sensor/Reading.h"
#include "monitor/sensor/simulator/ScenarioParser.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for a file name: the parser puts it before the line number, so expected messages begin
// with "test.scenario:4:" and the like.
const QString Source = QStringLiteral("test.scenario");
// Relative names after "writes" are resolved against this folder. It need not exist, as the tests
// using it only compare the resulting path text.
const QDir BaseDir(QStringLiteral("/scenarios"));

// Pads with zeros to four digits and raises the case, so 0x3F becomes "003F" and the expected
// texts don't depend on how the scenario spelled the number.
QString Hex4(quint16 value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// One line per device, report and event, so that a whole scenario compares
// as a list of texts.
QStringList Describe(const Scenario& scenario) {
    QStringList lines;
    for (const ScenarioDevice& device : scenario.devices) {
        const HidDeviceInfo& info = device.info;
        // The six texts go in through one arg call, so none of them can fill a place marker inside
        // another. Each later call fills the lowest marker left, so their order must follow %7 to
        // %11.
        lines << QStringLiteral("device '%1' '%2' '%3' %4:%5 v%6 in=%7 out=%8 %9 pace=%10 "
                                "writes='%11'")
                     .arg(info.product, info.manufacturer, info.serial, Hex4(info.vendorId),
                          Hex4(info.productId), Hex4(info.version))
                     .arg(info.inputReportLength)
                     .arg(info.outputReportLength)
                     .arg(device.openable ? QStringLiteral("openable") : QStringLiteral("closed"))
                     .arg(device.paceMs)
                     .arg(device.writesPath);
        // Reports hold just the bytes written in the scenario, with no report ID and no padding;
        // "report 01" prints as the single byte 01 even when the input length is 65.
        for (const QByteArray& report : device.reports)
            lines << QStringLiteral("  report ") + QString::fromLatin1(report.toHex(' ').toUpper());
    }
    // Events sit in one list for the whole scenario and name their device by index, so they are
    // printed after all devices and not below their own.
    for (const ScenarioEvent& event : scenario.events)
        lines << QStringLiteral("%1 device %2 at %3")
                     .arg(event.plugIn ? QStringLiteral("plug") : QStringLiteral("unplug"))
                     .arg(event.deviceIndex)
                     .arg(event.atMs);
    return lines;
}

// What a bare "device" line yields. Rows that change one key repeat this text with that one part
// altered, so a new default value has to be changed in those rows as well.
const QString DefaultDevice =
    QStringLiteral("device 'Pellago RH' '' '' 04D8:003F v0100 in=65 out=65 openable pace=1000 "
                   "writes=''");

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs that slot once
// per row of the table.
class TestScenarioParser : public QObject {
    Q_OBJECT

private slots:
    void readsGoodScenarios_data();
    void readsGoodScenarios();
    void namesTheLineOfEachFault_data();
    void namesTheLineOfEachFault();
    void readsFilesRelativeToTheirFolder();
    void namesTheFileItCannotRead();
    void sampleScenariosAreValid_data();
    void sampleScenariosAreValid();
    void demoSendsVaryingPlausibleReadings();
};

// Each row pairs a scenario text with the lines Describe must return for it. All paths in the
// results start from BaseDir unless the scenario gave an absolute one.
void TestScenarioParser::readsGoodScenarios_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // An empty text is a valid scenario without devices, not an error.
    QTest::newRow("nothing") << QString() << QStringList();
    QTest::newRow("defaults") << "device" << QStringList{DefaultDevice};
    // Sets each key to something other than its default, so a key that is read but not stored
    // shows up. Hex values may be in either case and shorter than four digits: version=200 is
    // 0x0200.
    QTest::newRow("every key")
        << "device product=\"Pellago RH BT\" manufacturer=Norvane serial=\"A 7\" vid=1a2b "
           "pid=3C4D version=200 input=14 output=9 openable=no pace=250"
        << QStringList{"device 'Pellago RH BT' 'Norvane' 'A 7' 1A2B:3C4D v0200 in=14 out=9 "
                       "closed pace=250 writes=''"};
    // A key given as empty differs from a key left out: product="" replaces the default name with
    // nothing. For text keys "serial=" without quotes is fine too, while an empty number is a
    // fault.
    QTest::newRow("empty product") << "device product=\"\" serial="
                                   << QStringList{"device '' '' '' 04D8:003F v0100 in=65 out=65 "
                                                  "openable pace=1000 writes=''"};
    // Inside quotes a hash is plain text and blanks at both ends survive; the hash after the
    // closing quote starts a comment.
    QTest::newRow("quotes keep blanks and hashes")
        << "device product=\"  Sensor #2  \"  # the spare"
        << QStringList{"device '  Sensor #2  ' '' '' 04D8:003F v0100 in=65 out=65 openable "
                       "pace=1000 writes=''"};
    // The commented-out report follows a device, so it would add a report line to the result if
    // the hash were not honoured. The carriage returns must not stick to the words before them.
    QTest::newRow("comments, blank lines, CR LF")
        << "# heading\r\n\r\n   \t\r\n  device   # trailing\r\n# report 01\r\n"
        << QStringList{DefaultDevice};
    // Bytes may have one or two digits, so "9 c4 FF" is 09 C4 FF. Those three bytes plus the
    // report ID fill the input length of 4 exactly, which makes this the longest report device B
    // can take.
    QTest::newRow("reports go to the last device")
        << "device product=A\nreport 01\ndevice product=B input=4\nreport 9 c4 FF\nreport 00"
        << QStringList{"device 'A' '' '' 04D8:003F v0100 in=65 out=65 openable pace=1000 writes=''",
                       "  report 01",
                       "device 'B' '' '' 04D8:003F v0100 in=4 out=65 openable pace=1000 writes=''",
                       "  report 09 C4 FF", "  report 00"};
    // The key and the line set the same value, and the later line wins. Zero is a legal pace.
    QTest::newRow("pace line overrides the key")
        << "device pace=5\npace 0"
        << QStringList{"device 'Pellago RH' '' '' 04D8:003F v0100 in=65 out=65 openable pace=0 "
                       "writes=''"};
    // Only the relative name gets BaseDir in front; the absolute one stays as written. Quotes let
    // a file name contain a blank.
    QTest::newRow("writes: relative and absolute")
        << "device\nwrites out/sent.txt\ndevice\nwrites \"/tmp/my sent.txt\""
        << QStringList{"device 'Pellago RH' '' '' 04D8:003F v0100 in=65 out=65 openable "
                       "pace=1000 writes='/scenarios/out/sent.txt'",
                       "device 'Pellago RH' '' '' 04D8:003F v0100 in=65 out=65 openable "
                       "pace=1000 writes='/tmp/my sent.txt'"};
    // Times 500, 200 and 0 come out unsorted, since the parser keeps the written order. Index 1 is
    // the second device, as counting starts at zero.
    QTest::newRow("events of the last device in written order")
        << "device\ndevice\nunplug 500\nplug 200\nunplug 0"
        << QStringList{DefaultDevice, DefaultDevice, "unplug device 1 at 500",
                       "plug device 1 at 200", "unplug device 1 at 0"};
}

void TestScenarioParser::readsGoodScenarios() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QString error;
    const std::optional<Scenario> scenario = ParseScenario(text, Source, BaseDir, &error);
    // A failed check returns from the test at once, so the scenario is dereferenced below only
    // when it holds a value.
    QVERIFY2(scenario, qPrintable(error));
    QCOMPARE(Describe(*scenario), expected);
}

// Each row holds one fault and the full message for it. Line numbers start at 1, and the message
// quotes the offending word as it was written.
void TestScenarioParser::namesTheLineOfEachFault_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unknown directive") << "# sensor\n\ndevice\nrepot 01"
                                       << "test.scenario:4: unknown directive 'repot'";
    QTest::newRow("unterminated quote") << "device\ndevice product=\"Pellago"
                                        << "test.scenario:2: unterminated quote";
    QTest::newRow("unknown key") << "device colour=red"
                                 << "test.scenario:1: unknown key 'colour'";
    // Repeating a key within one device line is refused, whereas a pace line after the device line
    // may replace the pace key.
    QTest::newRow("key twice") << "device pid=1 pid=2"
                               << "test.scenario:1: key 'pid' given twice";
    QTest::newRow("no key") << "device Pellago"
                            << "test.scenario:1: expected key=value, got "
                               "'Pellago'";
    // A missing name before the equals sign gets the same message as a missing equals sign, with
    // the whole word quoted.
    QTest::newRow("empty key") << "device =x"
                               << "test.scenario:1: expected key=value, got '=x'";
    QTest::newRow("hex not hex") << "device vid=04G8"
                                 << "test.scenario:1: bad value '04G8' for 'vid': expected one "
                                    "to four hexadecimal digits";
    QTest::newRow("hex too long") << "device version=10000"
                                  << "test.scenario:1: bad value '10000' for 'version': expected "
                                     "one to four hexadecimal digits";
    QTest::newRow("hex empty") << "device pid="
                               << "test.scenario:1: bad value '' for 'pid': expected one to "
                                  "four hexadecimal digits";
    // Zero and 65536 are the nearest values outside the allowed 1 to 65535, so these two rows pin
    // both ends of the range.
    QTest::newRow("length zero") << "device input=0"
                                 << "test.scenario:1: bad value '0' for 'input': expected a "
                                    "length from 1 to 65535";
    QTest::newRow("length too big") << "device output=65536"
                                    << "test.scenario:1: bad value '65536' for 'output': "
                                       "expected a length from 1 to 65535";
    // Lengths are decimal only. 0x41 would be 65, the default length, so silently accepting it
    // could go unnoticed; it has to be an error.
    QTest::newRow("length in hex") << "device input=0x41"
                                   << "test.scenario:1: bad value '0x41' for 'input': expected "
                                      "a length from 1 to 65535";
    QTest::newRow("openable") << "device openable=maybe"
                              << "test.scenario:1: bad value 'maybe' for 'openable': expected "
                                 "yes or no";
    // The key on the device line and the pace line share one rule and one wording: whole
    // milliseconds, not negative.
    QTest::newRow("negative pace key") << "device pace=-5"
                                       << "test.scenario:1: bad value '-5' for 'pace': expected "
                                          "milliseconds, a whole number";
    QTest::newRow("fractional pace") << "device\npace 1.5"
                                     << "test.scenario:2: bad value '1.5' for 'pace': expected "
                                        "milliseconds, a whole number";
    QTest::newRow("pace without value") << "device\npace"
                                        << "test.scenario:2: 'pace' takes one value, got 0";
    QTest::newRow("pace with two values") << "device\npace 10 20"
                                          << "test.scenario:2: 'pace' takes one value, got 2";
    QTest::newRow("report before device") << "# no device yet\nreport 01"
                                          << "test.scenario:2: 'report' before any 'device'";
    QTest::newRow("pace before device") << "pace 10"
                                        << "test.scenario:1: 'pace' before any "
                                           "'device'";
    // The comment is removed before the bytes are counted, so this report has none.
    QTest::newRow("report without bytes") << "device\nreport # nothing"
                                          << "test.scenario:2: 'report' needs at least one byte";
    QTest::newRow("bad byte") << "device\nreport 01 GG"
                              << "test.scenario:2: bad byte 'GG': expected one or two "
                                 "hexadecimal digits";
    QTest::newRow("byte too long") << "device\nreport 123"
                                   << "test.scenario:2: bad byte '123': expected one or two "
                                      "hexadecimal digits";
    QTest::newRow("report longer than the input report")
        << "device input=3\nreport 01 02\nreport 01 02 03"
        << "test.scenario:3: 3 bytes do not fit after the report ID in an input report of 3 "
           "bytes";
    // Empty quotes still count as one value. The complaint is therefore about the missing name,
    // not about the number of values.
    QTest::newRow("writes without a file") << "device\nwrites \"\""
                                           << "test.scenario:2: 'writes' needs a file name";
    QTest::newRow("writes two files") << "device\nwrites a b"
                                      << "test.scenario:2: 'writes' takes one value, got 2";
    QTest::newRow("unplug before device") << "unplug 10"
                                          << "test.scenario:1: 'unplug' before "
                                             "any 'device'";
    QTest::newRow("plug at no time") << "device\nplug soon"
                                     << "test.scenario:2: bad value 'soon' for 'plug': expected "
                                        "milliseconds, a whole number";
}

void TestScenarioParser::namesTheLineOfEachFault() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString error;
    // A fault anywhere gives no scenario at all, not the part read before it.
    QVERIFY(!ParseScenario(text, Source, BaseDir, &error));
    QCOMPARE(error, expected);
}

void TestScenarioParser::readsFilesRelativeToTheirFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("desk.scenario"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("device product=\"Pellago RH\"\nwrites sent.txt\n");
    // Closing flushes the text to disk; the reader opens the file by its path and would otherwise
    // find it empty or cut short.
    file.close();

    QString error;
    const std::optional<Scenario> scenario = ReadScenarioFile(path, &error);
    QVERIFY2(scenario, qPrintable(error));
    // Checked before the call to first() below, which needs a list that is not empty.
    QCOMPARE(scenario->devices.size(), 1);
    QCOMPARE(scenario->devices.first().writesPath, dir.filePath(QStringLiteral("sent.txt")));

    QVERIFY(file.open(QIODevice::Append));
    file.write("report 01\nrepot 02\n");
    file.close();
    QVERIFY(!ReadScenarioFile(path, &error));
    // From a file, the message starts with the path as passed in, not with the bare file name.
    QCOMPARE(error, path + QStringLiteral(":4: unknown directive 'repot'"));
}

void TestScenarioParser::namesTheFileItCannotRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.scenario"));
    QString error;
    QVERIFY(!ReadScenarioFile(path, &error));
    // Only the path and the colon are compared; the reason after them is left open.
    QVERIFY2(error.startsWith(path + QStringLiteral(": ")), qPrintable(error));
}

void TestScenarioParser::sampleScenariosAreValid_data() {
    QTest::addColumn<QString>("path");
    // The build has to define this macro as a plain string literal, since another test joins a
    // file name to it by writing the two literals side by side.
    const QDir samples(QStringLiteral(VENTARO_SCENARIO_DIR));
    const QStringList names = samples.entryList({QStringLiteral("*.scenario")}, QDir::Files);
    // A wrong folder gives an empty list instead of an error, so asking for one known file keeps
    // the test from passing with nothing to check.
    QVERIFY(names.contains(QStringLiteral("pellago-rh-demo.scenario")));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << samples.filePath(name);
}

void TestScenarioParser::sampleScenariosAreValid() {
    QFETCH(QString, path);
    QString error;
    const std::optional<Scenario> scenario = ReadScenarioFile(path, &error);
    QVERIFY2(scenario, qPrintable(error));
    QVERIFY(!scenario->devices.isEmpty());
    for (const ScenarioDevice& device : scenario->devices)
        QVERIFY2(device.writesPath.isEmpty(), "a sample must not write into the source tree");
}

// The demo stands in for a sensor on a desk: an hour or more of readings a
// second apart that the reading pipeline accepts and that visibly move.
void TestScenarioParser::demoSendsVaryingPlausibleReadings() {
    QString error;
    const std::optional<Scenario> scenario =
        ReadScenarioFile(QStringLiteral(VENTARO_SCENARIO_DIR "/pellago-rh-demo.scenario"), &error);
    QVERIFY2(scenario, qPrintable(error));
    QCOMPARE(scenario->devices.size(), 1);
    // Without events the sensor stays plugged in for the whole demo.
    QVERIFY(scenario->events.isEmpty());
    const ScenarioDevice& sensor = scenario->devices.first();
    QCOMPARE(sensor.info.product, QStringLiteral("Pellago RH"));
    QVERIFY(sensor.openable);
    QCOMPARE(sensor.paceMs, 1000);
    // 3600 reports at a pace of 1000 ms last 3600 seconds, which is the hour promised above.
    QVERIFY(sensor.reports.size() >= 3600);

    QSet<QString> temperatures;
    QSet<QString> humidities;
    for (const QByteArray& data : sensor.reports) {
        // The bytes go to the decoder without a report ID in front, and the device's own version
        // decides how many of them it needs.
        const std::optional<SensorReport> report =
            DecodeReport(reinterpret_cast<const quint8*>(data.constData()),
                         static_cast<int>(data.size()), sensor.info.version);
        QVERIFY(report);
        QVERIFY(report->temperatureC > 15 && report->temperatureC < 30);
        QVERIFY(report->humidity > 25 && report->humidity < 75);
        QCOMPARE(report->interval, 1);
        // Values are collected as the text a user would read: 21.51 and 21.52 both become "21.5"
        // and count once. The limits below therefore count visible changes, not tiny ones.
        temperatures.insert(OneDecimal(report->temperatureC));
        humidities.insert(OneDecimal(report->humidity));
    }
    QVERIFY(temperatures.size() > 20);
    QVERIFY(humidities.size() > 50);
}

// A core application without a GUI is enough here. The moc file has to be included below because
// the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScenarioParser)
#include "tst_ScenarioParser.moc"

/*
 * Checks the report lengths computed from raw HID descriptors, one table row per parsing rule. The
 * expected lengths are the longest report of each direction in bytes plus one for the report ID,
 * which counts even when the descriptor has no IDs; a direction without reports gives 0, not 1.
 */
#include "SampleDescriptors.h"
#include "monitor/sensor/hidapi/HidReportDescriptor.h"

#include <QtTest>

class tst_HidReportDescriptor : public QObject {
    Q_OBJECT

private slots:
    void lengths_data();
    void lengths();
};

void tst_HidReportDescriptor::lengths_data() {
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<bool>("numbered");

    using namespace SampleDescriptors;
    QTest::newRow("vendor sensor, 64 bytes each way") << sensor() << 65 << 65 << false;
    QTest::newRow("boot keyboard") << keyboard() << 9 << 2 << false;
    QTest::newRow("report IDs: longest per direction") << mouseAndConsumer() << 5 << 33 << true;
    QTest::newRow("feature reports do not count")
        << QByteArray::fromHex("06A0FF 0901 A101 7508 9508 8102 96FF00 B102 C0") << 9 << 0 << false;
    QTest::newRow("output longer than 65 bytes")
        << QByteArray::fromHex("06A0FF 0901 A101 7508 960004 9102 C0") << 0 << 1025 << false;
    // 12 fields of 1 bit take 2 bytes, and the ID byte makes 3.
    QTest::newRow("bits round up to whole bytes")
        << QByteArray::fromHex("7501 950C 8102") << 3 << 0 << false;
    QTest::newRow("four-byte item data")
        << QByteArray::fromHex("7508 9740000000 8102") << 65 << 0 << false;
    // 10 fields of 16 bits are 20 bytes; after the pop, 4 fields of 8 bits add 4, so 24 plus 1.
    QTest::newRow("push and pop restore size and count")
        << QByteArray::fromHex("7508 9504 A4 7510 950A 8102 B4 8102") << 25 << 0 << false;
    QTest::newRow("pop without push is ignored")
        << QByteArray::fromHex("7508 9504 B4 8102") << 5 << 0 << false;
    // The first 8102 is the long item's data; counting it as an input item would give 5.
    QTest::newRow("long item skipped")
        << QByteArray::fromHex("7508 9502 FE02A0 8102 8102") << 3 << 0 << false;
    QTest::newRow("empty") << QByteArray() << 0 << 0 << false;
    // Keeps the 0x81 prefix but loses its data byte, so the item must not count.
    QTest::newRow("cut inside an item")
        << sensor().left(sensor().indexOf(QByteArray::fromHex("8102")) + 1) << 0 << 0 << false;
    QTest::newRow("cut after the input item")
        << sensor().left(sensor().indexOf(QByteArray::fromHex("9102"))) << 65 << 0 << false;
    // The bit counts of the two items together exceed 64 bits, so the sum has to be capped on the
    // way: 16384 plus 1.
    QTest::newRow("absurd sizes stop at the kernel's limit")
        << QByteArray::fromHex("77FFFFFFFF 97FFFFFFFF 8102 8102") << 16385 << 0 << false;
}

void tst_HidReportDescriptor::lengths() {
    QFETCH(QByteArray, descriptor);
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(bool, numbered);

    const HidReportLengths lengths = reportLengthsOf(descriptor);
    QCOMPARE(lengths.input, input);
    QCOMPARE(lengths.output, output);
    QCOMPARE(lengths.numbered, numbered);
}

QTEST_GUILESS_MAIN(tst_HidReportDescriptor)
#include "tst_HidReportDescriptor.moc"

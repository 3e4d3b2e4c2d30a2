// A closed block's records packed into a few bits each: every record must
// come back exactly, whatever its time, values and flags did, and a steady
// sensor's records must take the few bits they are packed for.

#include "monitor/display/PackedRecords.h"

#include <QtTest>

#include <limits>

namespace {

using Records = std::vector<HistoryRecord>;

constexpr quint8 Shown = HistoryRecord::OnChart | HistoryRecord::HumidityModel;
constexpr quint8 Whole = HistoryRecord::KeptWhole | HistoryRecord::OnChart;

// `count` records `intervalMs` apart, the temperature rising by
// `temperatureStep` over a cycle of five and the humidity unchanging.
Records Steady(std::size_t count, quint32 intervalMs = 1000, int temperatureStep = 0) {
    Records records;
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(
            {quint32(i * intervalMs), qint16(2150 + temperatureStep * int(i % 5)), 5000, Shown});
    return records;
}

Records Unpacked(const PackedRecords& packed) {
    Records out(packed.size());
    for (std::size_t section = 0; section < packed.sections(); ++section)
        packed.unpackSection(section, out);
    return out;
}

} // namespace

char* toString(const HistoryRecord& r) {
    return QTest::toString(QStringLiteral("{%1 ms, %2, %3, flags %4}")
                               .arg(r.sinceBaseMs)
                               .arg(r.hundredthsC)
                               .arg(r.humidityHundredths)
                               .arg(r.flags));
}

Q_DECLARE_METATYPE(Records)

class tst_PackedRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsComeBack_data() {
        QTest::addColumn<Records>("records");
        QTest::newRow("none") << Records{};
        QTest::newRow("one") << Records{{7, -12, 3, Shown}};
        QTest::newRow("steady block") << Steady(4096);
        QTest::newRow("a part section at the end")
            << Steady(PackedRecords::SectionLength * 3 + 17, 997, 3);
        const quint32 last = std::numeric_limits<quint32>::max();
        QTest::newRow("widest times and values")
            << Records{{0, -32768, 0, Shown},       {last, 32767, 65535, 0}, {0, -32768, 0, 0xF7},
                       {last, 32767, 65535, Shown}, {last, 0, 1, Shown},     {1, 1, 65534, Shown}};
        QTest::newRow("clock put back and jitter") << Records{
            {5000, 2100, 4000, Shown}, {6000, 2101, 4002, Shown}, {2000, 2099, 3998, Shown},
            {3013, 2100, 4001, Shown}, {3013, 2100, 4001, Shown}, {90000, 2300, 4100, Shown}};
        QTest::newRow("kept whole between")
            << Records{{1000, 2100, 4000, Shown}, {0, 0, 0, Whole}, {2000, 2101, 4000, Shown},
                       {0, 0, 0, Whole},          {0, 0, 0, Whole}, {3000, 2102, 4000, Shown}};
        Records pairs;
        for (int temperature = -17; temperature <= 17; ++temperature) {
            for (int humidity = -17; humidity <= 17; ++humidity) {
                const HistoryRecord before =
                    pairs.empty() ? HistoryRecord{0, 2000, 5000, Shown} : pairs.back();
                pairs.push_back({before.sinceBaseMs + 1000,
                                 qint16(before.hundredthsC + temperature),
                                 quint16(before.humidityHundredths + humidity), Shown});
            }
        }
        QTest::newRow("each pair of changes up to beyond the small ones") << pairs;
        Records flags = Steady(200);
        for (std::size_t i = 0; i < flags.size(); ++i)
            flags[i].flags = quint8(i * 7 % 16) & ~HistoryRecord::KeptWhole;
        QTest::newRow("flags changing on every record") << flags;
    }
    void recordsComeBack() {
        QFETCH(Records, records);
        const PackedRecords packed(records);
        QCOMPARE(packed.size(), records.size());
        QCOMPARE(packed.sections(), (records.size() + PackedRecords::SectionLength - 1) /
                                        PackedRecords::SectionLength);
        const Records unpacked = Unpacked(packed);
        for (std::size_t i = 0; i < records.size(); ++i)
            QCOMPARE(unpacked[i], records[i]);
    }

    // A section unpacks alone and writes nothing outside it.
    void sectionsStandAlone() {
        constexpr std::size_t Length = PackedRecords::SectionLength;
        Records records = Steady(Length * 4, 1003, 7);
        records[Length * 2 + 2] = {0, 0, 0, Whole};
        const PackedRecords packed(records);
        const HistoryRecord untouched{1, 1, 1, 1};
        Records out(records.size(), untouched);
        packed.unpackSection(2, out);
        for (std::size_t i = 0; i < out.size(); ++i)
            QCOMPARE(out[i], i / Length == 2 ? records[i] : untouched);
    }

    // What a steady sensor's block costs: a bit for its flags and time
    // together, one for a value that stays and a few for one that wavers by
    // a hundredth or two, and about a bit for where each section starts.
    void steadySensorsTakeFewBits_data() {
        QTest::addColumn<int>("temperatureStep");
        QTest::addColumn<int>("atMostBitsPerRecord");
        QTest::newRow("unchanging") << 0 << 5;
        QTest::newRow("wavering") << 1 << 9;
    }
    void steadySensorsTakeFewBits() {
        QFETCH(int, temperatureStep);
        QFETCH(int, atMostBitsPerRecord);
        const PackedRecords packed(Steady(4096, 1000, temperatureStep));
        QVERIFY2(packed.bytes() * 8 <= std::size_t(4096 * atMostBitsPerRecord),
                 qPrintable(QString::number(packed.bytes())));
    }
};

QTEST_GUILESS_MAIN(tst_PackedRecords)
#include "tst_PackedRecords.moc"

/*
 * Turns the unit combo box of a built sensor window and checks what the link emits and what its
 * reading then holds. A reading is set first and an acquisition begun, so the first switch is
 * announced as acquiring and the second, after endAcquisition(), is not.
 */
#include "BuiltWindow.h"
#include "FakeClock.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/SensorWidgets.h"
#include "monitor/sensor/UnitSwitch.h"

#include <QSignalSpy>
#include <QTest>

class tst_UnitSwitch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<UnitChange>(); }

    // The link announces the switch with the reading as it stood, then the
    // reading itself moves to the new unit.
    void aSwitchIsAnnouncedThenTheReadingConverted() {
        FakeClock clock;
        BuiltWindow window(clock);
        SensorWidgets& w = window.sensor();
        SensorLink link;
        UnitSwitch units(w, link);
        // Bound by reference, so the later checks see the link's live reading and not a copy taken
        // before the switch.
        const Lettura& reading = link.state().lettura;
        link.setReading(MakeReading({20, 50, 2}, 0, false, QStringLiteral("°C")).value());
        QSignalSpy changes(&link, &SensorLink::unitChanged);
        link.beginAcquisition(clock.now());

        w.cmbGradi->setCurrentIndex(1);
        QCOMPARE(changes.count(), 1);
        const auto change = changes.at(0).at(0).value<UnitChange>();
        QVERIFY(change.toFahrenheit);
        QVERIFY(change.acquiring);
        QCOMPARE(change.before.Temperatura, 20.0);
        QCOMPARE(change.before.UnitaTemp, QStringLiteral("°F"));
        // 20 °C becomes 20 * 9 / 5 + 32 = 68 °F, while the humidity text stays as it was.
        QCOMPARE(reading.Temperatura, 68.0);
        QCOMPARE(reading.TemperaturaTesto, QStringLiteral("68.0"));
        QCOMPARE(reading.UmiditaTesto, QStringLiteral("50.0"));

        link.endAcquisition();
        w.cmbGradi->setCurrentIndex(0);
        const auto back = changes.at(1).at(0).value<UnitChange>();
        QVERIFY(!back.toFahrenheit);
        QVERIFY(!back.acquiring);
        QCOMPARE(reading.Temperatura, 20.0);
        QCOMPARE(reading.UnitaTemp, QStringLiteral("°C"));
    }
};

QTEST_MAIN(tst_UnitSwitch)
#include "tst_UnitSwitch.moc"

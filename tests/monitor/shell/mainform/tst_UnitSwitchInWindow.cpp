/*
 * Drives the whole main window through changes of the temperature unit and checks what follows in
 * the labels, tray icon, gauge, axis limits, plotted series and current reading. Each test starts
 * from a fresh monitor that init builds on cleared settings, and feeds it one fixed report where
 * it needs a reading. The unit is switched through the combo box, where index 0 is °C and index 1
 * is °F.
 */
#include "KeptReadings.h"
#include "MonitorFixture.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <qcustomplot.h>

namespace {

// 20.00 °C, 50.00 %, interval 2.
const QList<quint8> Report{0x07, 0xD0, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};

} // namespace

class tst_UnitSwitchInWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MonitorFixture> monitor_;

    const MainWidgets& w() { return monitor_->w(); }
    const Lettura& reading() { return monitor_->form().sensorLink().lettura; }
    // Starts the acquisition on the fixture's clock first, then hands the report straight to the
    // window's handler, with no device behind it.
    void feedWhileAcquiring() {
        monitor_->form().link().beginAcquisition(monitor_->clock.now());
        monitor_->form().HidCtlDeviceData(nullptr, 0, Report.constData(), quint16(Report.size()));
    }

private Q_SLOTS:
    void init() {
        clearSettings();
        monitor_ = std::make_unique<MonitorFixture>();
        monitor_->start();
        w().Abilitato2->setChecked(true);
    }
    void cleanup() { monitor_.reset(); }

    // 20 °C is 20 × 1.8 + 32 = 68 °F, and the axis limits 0 and 60 become 32 and 140. The gauge's
    // scale starts at 30, not at the converted 32. Switching back must give exactly 20.0 again.
    void switchingToFahrenheitAndBack() {
        feedWhileAcquiring();
        const QString perceived = w().LbLTP->text();
        w().cmbGradi->setCurrentIndex(1);
        QCOMPARE(reading().UnitaTemp, QStringLiteral("°F"));
        QCOMPARE(w().LblTemp->text(), QStringLiteral("68.0 °F"));
        QVERIFY(w().LblDP->text().endsWith(QStringLiteral(" °F")));
        // This label keeps its text through the switch, unlike the two above.
        QCOMPARE(w().LbLTP->text(), perceived);
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("68"));
        QCOMPARE(w().TextTrayTemp->hint(), QStringLiteral("Temperatura Rilevata: 68.0 °F"));
        QCOMPARE(w().vrThermoMeterTemp->minimum(), 30.0);
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 140.0);
        QCOMPARE(w().vrThermoMeterTemp->value(), 68.0);
        QCOMPARE(w().vrThermoMeterTemp->peakMaximum(), 68.0);
        QCOMPARE(w().AyMin->text(), QStringLiteral("32"));
        QCOMPARE(w().AyMax->text(), QStringLiteral("140"));
        QCOMPARE(ShownValues(*w().Series1, *w().History), QList<double>{68.0});
        QCOMPARE(ShownValues(*w().Series2, *w().History), QList<double>{50.0});
        QCOMPARE(reading().TemperaturaTesto, QStringLiteral("68.0"));
        QCOMPARE(reading().UmiditaTesto, QStringLiteral("50.0"));

        w().cmbGradi->setCurrentIndex(0);
        QCOMPARE(w().LblTemp->text(), QStringLiteral("20.0 °C"));
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("20"));
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 60.0);
        QCOMPARE(w().AyMin->text(), QStringLiteral("0"));
        QCOMPARE(w().AyMax->text(), QStringLiteral("60"));
        QCOMPARE(ShownValues(*w().Series1, *w().History), QList<double>{20.0});
        QCOMPARE(reading().Temperatura, 20.0);
    }

    // Without a reading the labels show a dash with the new unit, while the gauge and the tray
    // icon show 32, which is 0 °C converted.
    void whileStoppedTheLabelsShowNoValue() {
        w().cmbGradi->setCurrentIndex(1);
        QCOMPARE(w().LblTemp->text(), QStringLiteral("- °F"));
        QCOMPARE(w().LblDP->text(), QStringLiteral("- °F"));
        QCOMPARE(w().vrThermoMeterTemp->value(), 32.0);
        QCOMPARE(w().TextTrayTemp->text(), QStringLiteral("32"));
    }

    void axisLimitsRoundToWholeNumbers_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("fahrenheit");
        QTest::newRow("37") << QStringLiteral("37") << QStringLiteral("99");
        QTest::newRow("36") << QStringLiteral("36") << QStringLiteral("97");
    }

    // 37 °C is 98.6 °F, shown as 99, and 99 °F is 37.2 °C, shown as 37 again: rounding in both
    // directions must lead back to the limit entered.
    void axisLimitsRoundToWholeNumbers() {
        QFETCH(QString, limit);
        QFETCH(QString, fahrenheit);
        w().AyMax->setText(limit);
        w().cmbGradi->setCurrentIndex(1);
        QCOMPARE(w().AyMax->text(), fahrenheit);
        w().cmbGradi->setCurrentIndex(0);
        QCOMPARE(w().AyMax->text(), limit);
    }

    // The monitor from init has already started without these settings, so it is dropped and a
    // second one is started once they are stored.
    void aStoredFahrenheitUnitSwitchesAtStart() {
        monitor_.reset();
        storeSetting(QStringLiteral("unita_misura"), QStringLiteral("F"));
        storeSetting(QStringLiteral("AsseV_max"), QStringLiteral("100"));
        monitor_ = std::make_unique<MonitorFixture>();
        monitor_->start();
        QCOMPARE(reading().UnitaTemp, QStringLiteral("°F"));
        QCOMPARE(w().vrThermoMeterTemp->maximum(), 140.0);
        // The stored limits are read after the unit and replace the converted ones.
        QCOMPARE(w().AyMax->text(), QStringLiteral("100"));
    }
};

QTEST_MAIN(tst_UnitSwitchInWindow)
#include "tst_UnitSwitchInWindow.moc"

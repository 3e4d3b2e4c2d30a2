// The alarm state on screen: while a limit is exceeded the quantity's value
// label and icon number are in the warning colour and the status bar says
// which limit and since when, in the language on screen; back inside the
// limits, or once the readings stop, all of it goes.

#include "MonitorFixture.h"
#include "QuietSensor.h"
#include "SensorReports.h"
#include "common/widgets/OfficeStatusBar.h"
#include "monitor/alarms/dialog/AlarmTextRules.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/WarningColor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class tst_AlarmStateShown : public QObject {
    Q_OBJECT

    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;

    const MainWidgets& w() { return monitor_->w(); }
    void read(double temperature) {
        const QList<quint8> report = ReportAt(temperature);
        monitor_->clock.advance(1000);
        monitor_->form().HidCtlDeviceData(monitor_->form().sensorLink().DispositivoCorrente, 0,
                                          report.constData(), quint16(report.size()));
    }
    // Which of the temperature label and icon, the humidity label and icon
    // are in the warning colour.
    QList<bool> warned() {
        const auto red = [](const QLabel* label) {
            return label->palette().color(QPalette::WindowText) == WarningColor();
        };
        return {red(w().LblTemp), w().TextTrayTemp->isWarning(), red(w().LblRH),
                w().TextTrayRH->isWarning()};
    }
    QString panel() { return w().AdvOfficeStatusBar1->panelText(OfficeStatusBar::TextPanel); }

private Q_SLOTS:
    void init() {
        clearSettings();
        storeSetting(QStringLiteral("Tmin"), QStringLiteral("10"));
        storeSetting(QStringLiteral("Tmax"), QStringLiteral("35"));
        hid_ = QuietSensor();
        QVERIFY(hid_);
        monitor_ = std::make_unique<MonitorFixture>(hid_.get());
        monitor_->start();
        QTRY_VERIFY(monitor_->form().sensorLink().DispositivoCorrente);
        // Reports before the first are skipped while the sensor takes its
        // settings.
        read(25);
        read(25);
    }
    void cleanup() {
        monitor_.reset();
        hid_.reset();
    }

    void showsWhichLimitAndSinceWhenUntilTheValuesAreBack_data() {
        QTest::addColumn<int>("selectorIndex");
        QTest::addColumn<double>("beyond");
        QTest::addColumn<QString>("state");
        QTest::newRow("above, Italian")
            << 1 << 36.2 << "Temperatura oltre il limite massimo dal %1";
        QTest::newRow("above, English")
            << 0 << 36.2 << "Temperature above the upper limit since %1";
        QTest::newRow("below, Spanish")
            << 2 << 8.0 << "Temperatura por debajo del límite mínimo desde %1";
    }
    void showsWhichLimitAndSinceWhenUntilTheValuesAreBack() {
        QFETCH(int, selectorIndex);
        QFETCH(double, beyond);
        QFETCH(QString, state);
        QCOMPARE(warned(), (QList<bool>{false, false, false, false}));
        QCOMPARE(panel(), QString());

        read(beyond);
        const QString since = AlarmDateText(monitor_->clock.now());
        read(beyond);
        // The text follows a switch of the language while the alarm lasts.
        w().cmdLingua->setCurrentIndex(selectorIndex);
        QCOMPARE(warned(), (QList<bool>{true, true, false, false}));
        QCOMPARE(panel(), state.arg(since));

        read(30);
        QCOMPARE(warned(), (QList<bool>{false, false, false, false}));
        QCOMPARE(panel(), QString());
    }

    void goesWhenTheReadingsStop() {
        read(36.2);
        QCOMPARE(warned(), (QList<bool>{true, true, false, false}));
        w().RDbutton->click();
        QCOMPARE(warned(), (QList<bool>{false, false, false, false}));
        QCOMPARE(panel(), QString());
    }
};

QTEST_MAIN(tst_AlarmStateShown)
#include "tst_AlarmStateShown.moc"

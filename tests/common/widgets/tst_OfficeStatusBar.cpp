#include "FakeClock.h"
#include "OutOfSight.h"
#include "PaintCount.h"
#include "common/widgets/OfficeStatusBar.h"

#include <QMainWindow>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace {

// A main window with the status bar, on screen.
struct ShownBar {
    explicit ShownBar(const Clock& clock)
        : bar(new OfficeStatusBar(clock)) {
        window.setStatusBar(bar);
        window.resize(800, 200);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        QCoreApplication::processEvents();
    }

    QMainWindow window;
    OfficeStatusBar* bar;
    bool exposed = false;
};

} // namespace

class tst_OfficeStatusBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aProgressStepJoinsTheWindowsNextPaint_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("paints");
        QTest::newRow("position moves") << 10 << 3 << 1;
        QTest::newRow("maximum moves") << 20 << 0 << 1;
        QTest::newRow("nothing moves") << 10 << 0 << 0;
    }

    // QProgressBar paints at once on a step, in a flush of its own; the bar
    // waits for the paint of the reading or the tick that moved it.
    void aProgressStepJoinsTheWindowsNextPaint() {
        QFETCH(int, maximum);
        QFETCH(int, position);
        QFETCH(int, paints);
        FakeClock clock;
        ShownBar shown(clock);
        QVERIFY(shown.exposed);
        shown.bar->setProgressMaximum(10);
        QCoreApplication::processEvents();
        PaintCount count(shown.window.findChild<QProgressBar*>());

        shown.bar->setProgressMaximum(maximum);
        shown.bar->setProgressPosition(position);

        QCOMPARE(count.paints, 0);
        QCOMPARE(shown.bar->progressMaximum(), maximum);
        QCOMPARE(shown.bar->progressPosition(), position);
        QTRY_COMPARE(count.paints, paints);
        QCoreApplication::processEvents();
        QCOMPARE(count.paints, paints);
    }

    // Nobody reads the clock out of sight: it stands still there and shows
    // the present time as soon as it is seen again.
    void theClockTicksOnlyInSight_data() { AddOutOfSightRows(); }

    void theClockTicksOnlyInSight() {
        QFETCH(bool, minimised);
        FakeClock clock;
        ShownBar shown(clock);
        QVERIFY(shown.exposed);
        const QTimer* ticker = shown.bar->findChild<QTimer*>();
        QVERIFY(ticker);
        clock.advance(1000);
        QTRY_COMPARE(shown.bar->panelText(OfficeStatusBar::ClockPanel),
                     QStringLiteral("14/03/2026 13:48:21"));

        PutOutOfSight(shown.window, minimised);
        QTRY_VERIFY(!ticker->isActive());
        clock.advance(60000);

        BringBack(shown.window, minimised);
        QTRY_VERIFY(ticker->isActive());
        QCOMPARE(shown.bar->panelText(OfficeStatusBar::ClockPanel),
                 QStringLiteral("14/03/2026 13:49:21"));
    }

    void aStatusBarNeverShownDoesNotTick() {
        FakeClock clock;
        OfficeStatusBar bar(clock);
        QCOMPARE(bar.panelText(OfficeStatusBar::ClockPanel), QStringLiteral("14/03/2026 13:48:20"));
        QVERIFY(!bar.findChild<QTimer*>()->isActive());
    }
};

QTEST_MAIN(tst_OfficeStatusBar)
#include "tst_OfficeStatusBar.moc"

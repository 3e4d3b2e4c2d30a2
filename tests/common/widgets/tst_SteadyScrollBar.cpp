/*
 * Counts how often a SteadyScrollBar paints when its range and value change together. Each row
 * starts at the end of a range of 100000 and ends with the expected count.
 */
#include "PaintCount.h"
#include "common/widgets/SteadyScrollBar.h"

#include <QTest>

class tst_SteadyScrollBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsOnlyWhatMoves_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("paints");
        QTest::newRow("a line more at the end of a long list") << 100001 << 100001 << 0;
        QTest::newRow("the list doubles, the view stays") << 200000 << 100000 << 1;
        // One step in 100000 moves the handle far less than a pixel on a 200 pixel bar, yet a
        // paint is due.
        QTest::newRow("the end left by a line") << 100000 << 99999 << 1;
        QTest::newRow("the top reached") << 100000 << 0 << 1;
    }

    void paintsOnlyWhatMoves() {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, paints);
        SteadyScrollBar bar(Qt::Vertical);
        bar.setRange(0, 100000);
        bar.setValue(100000);
        bar.resize(16, 200);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCoreApplication::processEvents();
        PaintCount count(&bar);

        // The maximum goes first: setValue would cut 100001 down to the old 100000.
        bar.setMaximum(maximum);
        bar.setValue(value);

        QTRY_COMPARE(count.paints, paints);
        QCoreApplication::processEvents();
        QCOMPARE(count.paints, paints);
        QCOMPARE(bar.value(), value);
    }
};

QTEST_MAIN(tst_SteadyScrollBar)
#include "tst_SteadyScrollBar.moc"

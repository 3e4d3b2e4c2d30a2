/*
 * Checks the memo as a list view over a reading history: its text, its model, its scrolling and
 * its behaviour while out of sight. Tests append readings to the history and expect the memo to
 * follow by itself. Each test makes its own pair, with the history declared first so that it
 * outlives the memo that refers to it. Tests on screen wait for the window and then for the scroll
 * bars, because layout may come only after the event loop has run.
 */
#include "KeptReadings.h"
#include "OutOfSight.h"
#include "monitor/display/MeasurementMemo.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class tst_MeasurementMemo : public QObject {
    Q_OBJECT

private slots:
    void linesAndText();
    void clearStartsAfresh();
    void modelServesTheLines();
    void followsTheBottomOnlyWhileThere();
    void clickAndKeysPickLines();
    void linesAddedOutOfSightAreLaidOutWhenSeen_data();
    void linesAddedOutOfSightAreLaidOutWhenSeen();

private:
    static void appendNumbered(ReadingHistory& history, int from, int count);
    static bool lastLineVisible(const MeasurementMemo& memo);
};

// Makes `count` readings one second apart, with `from` as the offset in seconds from 13:48:00;
// from 100 and count 20 give 13:49:40 to 13:49:59. The parsed line supplies just the values, and
// its time is overwritten. Calls with rising `from` keep the history in order of time.
void tst_MeasurementMemo::appendNumbered(ReadingHistory& history, int from, int count) {
    const QDateTime start(QDate(2026, 12, 15), QTime(13, 48));
    for (int i = from; i < from + count; ++i) {
        SensorReading reading = ReadingOfLine(QStringLiteral("15/12/26 13:48:00; 21.87; 55"));
        reading.at = start.addSecs(i);
        history.append(reading, false);
    }
}

// The whole rectangle of the row must lie inside the viewport, across as well as down, so a line
// cut off at an edge does not count. The memo needs at least one line.
bool tst_MeasurementMemo::lastLineVisible(const MeasurementMemo& memo) {
    const QModelIndex last = memo.model()->index(memo.lineCount() - 1, 0);
    return memo.viewport()->rect().contains(memo.visualRect(last));
}

void tst_MeasurementMemo::linesAndText() {
    ReadingHistory history;
    MeasurementMemo memo(history);
    QCOMPARE(memo.lineCount(), 0);
    QCOMPARE(memo.text(), QString());

    KeepLines(history, {QStringLiteral("15/12/26 13:48:20; 21.87; 55"),
                        QStringLiteral("15/12/26 13:48:22; -3.5")});

    QCOMPARE(memo.lineCount(), 2);
    QCOMPARE(memo.line(0), QStringLiteral("15/12/26 13:48:20; 21.87; 55"));
    QCOMPARE(memo.line(1), QStringLiteral("15/12/26 13:48:22; -3.5"));
    // A line number outside the range, above or below, gives an empty string instead of failing.
    QCOMPARE(memo.line(2), QString());
    QCOMPARE(memo.line(-1), QString());
    QCOMPARE(memo.text(),
             QStringLiteral("15/12/26 13:48:20; 21.87; 55\r\n15/12/26 13:48:22; -3.5\r\n"));
    QCOMPARE(memo.utf8Text(), memo.text().toUtf8());
    QCOMPARE(memo.contents().lines, 2);
    // The second number is where the range stops and is not included: (1, 2) returns just the
    // second line, with its line end.
    QCOMPARE(memo.contents().text(1, 2), QByteArray("15/12/26 13:48:22; -3.5\r\n"));
}

// A memo made over a history that already holds readings shows them too.
void tst_MeasurementMemo::clearStartsAfresh() {
    ReadingHistory history;
    appendNumbered(history, 0, 10);
    MeasurementMemo memo(history);
    QCOMPARE(memo.lineCount(), 10);
    // The generation has to change on clear, which lets a holder of earlier contents tell that
    // line numbers now mean other lines.
    const quint64 generation = memo.contents().generation;
    memo.clear();
    QCOMPARE(memo.lineCount(), 0);
    QCOMPARE(memo.model()->rowCount(), 0);
    QCOMPARE(memo.text(), QString());
    QVERIFY(memo.contents().generation != generation);

    KeepLines(history, {QStringLiteral("15/12/26 14:00:00; 20; 40")});
    QCOMPARE(memo.lineCount(), 1);
    QCOMPARE(memo.line(0), QStringLiteral("15/12/26 14:00:00; 20; 40"));
    QCOMPARE(memo.text(), QStringLiteral("15/12/26 14:00:00; 20; 40\r\n"));
}

void tst_MeasurementMemo::modelServesTheLines() {
    ReadingHistory history;
    MeasurementMemo memo(history);
    QAbstractItemModel* model = memo.model();
    QVERIFY(model);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    // Starts at -1 to show if the signal never came. Before the second insertion the model must
    // still report 1 row; a model that counted the new row too early would give 2.
    int countWhenAboutToInsert = -1;
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [&] { countWhenAboutToInsert = model->rowCount(); });
    KeepLines(history, {QStringLiteral("15/12/26 14:00:00; 20; 40"),
                        QStringLiteral("15/12/26 14:00:01; 20.5; 41")});

    // Each reading is announced as an insertion of its own. The second one has first and last row
    // 1, which are arguments 1 and 2 of the signal after the parent.
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), 1);
    QCOMPARE(countWhenAboutToInsert, 1);
    QCOMPARE(model->rowCount(), 2);
    // A flat list: a row has no children. Roles other than display and rows past the end give an
    // invalid value.
    QCOMPARE(model->rowCount(model->index(0, 0)), 0);
    QCOMPARE(model->data(model->index(1, 0)).toString(),
             QStringLiteral("15/12/26 14:00:01; 20.5; 41"));
    QCOMPARE(model->data(model->index(0, 0), Qt::EditRole), QVariant());
    QCOMPARE(model->data(model->index(2, 0)), QVariant());
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
}
void tst_MeasurementMemo::followsTheBottomOnlyWhileThere() {
    ReadingHistory history;
    MeasurementMemo memo(history);
    // Small enough that 100 lines do not fit, which gives the vertical bar a range to scroll.
    memo.resize(240, 120);
    appendNumbered(history, 0, 100);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QScrollBar* bar = memo.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    QVERIFY(lastLineVisible(memo));

    appendNumbered(history, 100, 20);
    QTRY_VERIFY(lastLineVisible(memo));
    QCOMPARE(bar->value(), bar->maximum());

    bar->setValue(0);
    // The new range is awaited before the position is checked. Otherwise the bar could still be at
    // 0 merely because the new lines had not been laid out yet.
    const int readingFrom = bar->maximum();
    appendNumbered(history, 120, 20);
    QTRY_VERIFY(bar->maximum() > readingFrom);
    QCOMPARE(bar->value(), 0);

    // Going back to the end by hand is enough to make the memo follow new lines again.
    bar->setValue(bar->maximum());
    appendNumbered(history, 140, 5);
    QTRY_VERIFY(lastLineVisible(memo));
    QCOMPARE(bar->value(), bar->maximum());
}

void tst_MeasurementMemo::clickAndKeysPickLines() {
    ReadingHistory history;
    MeasurementMemo memo(history);
    memo.resize(240, 120);
    appendNumbered(history, 0, 100);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QScrollBar* bar = memo.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // Scrolls to the middle so that row 42 is in view and the click is tested away from the top,
    // where a missing scroll offset would go unnoticed.
    bar->setValue(40);

    const QModelIndex picked = memo.model()->index(42, 0);
    const QRect rect = memo.visualRect(picked);
    QVERIFY(memo.viewport()->rect().contains(rect));
    // visualRect() and indexAt() must agree, or a click would select another line than the one
    // drawn under the pointer.
    QCOMPARE(memo.indexAt(rect.center()), picked);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(memo.currentIndex(), picked);
    QCOMPARE(memo.selectionModel()->selectedIndexes(), QModelIndexList{picked});

    QTest::keyClick(&memo, Qt::Key_Down);
    QCOMPARE(memo.currentIndex().row(), 43);
    // The keys move the current line and bring it into view: Home goes to row 0 and the top of the
    // range, End to row 99, the last of 100.
    QTest::keyClick(&memo, Qt::Key_Home);
    QCOMPARE(memo.currentIndex().row(), 0);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(&memo, Qt::Key_End);
    QCOMPARE(memo.currentIndex().row(), 99);
    QVERIFY(lastLineVisible(memo));
}

void tst_MeasurementMemo::linesAddedOutOfSightAreLaidOutWhenSeen_data() {
    AddOutOfSightRows();
}

// Out of sight the memo neither measures nor lays out the lines that arrive;
// when seen again it shows them at once, the newest in view. Its lines are
// wider than it is, so a wider one moves the range across.
void tst_MeasurementMemo::linesAddedOutOfSightAreLaidOutWhenSeen() {
    QFETCH(bool, minimised);
    ReadingHistory history;
    MeasurementMemo memo(history);
    memo.resize(120, 120);
    appendNumbered(history, 0, 20);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QScrollBar* down = memo.verticalScrollBar();
    QScrollBar* across = memo.horizontalScrollBar();
    QTRY_COMPARE(down->value(), down->maximum());
    // The ranges are taken while the memo is in view, as the values that must stay frozen as long
    // as it is out of sight.
    const int rangeDown = down->maximum();
    const int rangeAcross = across->maximum();

    PutOutOfSight(memo, minimised);
    QCoreApplication::processEvents();
    // Two characters longer than the other lines, so it alone widens the range across. Its time,
    // 13:49:00, falls between the first batch and the next one, which starts at 13:49:40.
    SensorReading wide = ReadingOfLine(QStringLiteral("15/12/26 13:49:00; -39.87; 100"));
    wide.at = QDateTime(QDate(2026, 12, 15), QTime(13, 49));
    history.append(wide, true);
    appendNumbered(history, 100, 20);
    // Gives any pending layout its chance to run; without this the unchanged ranges below would
    // prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(down->maximum(), rangeDown);
    QCOMPARE(across->maximum(), rangeAcross);

    BringBack(memo, minimised);
    QTRY_VERIFY(down->maximum() > rangeDown);
    QTRY_VERIFY(across->maximum() > rangeAcross);
    QCOMPARE(down->value(), down->maximum());
}

QTEST_MAIN(tst_MeasurementMemo)
#include "tst_MeasurementMemo.moc"

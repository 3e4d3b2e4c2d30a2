#include "monitor/display/MeasurementMemo.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class tst_MeasurementMemo : public QObject {
    Q_OBJECT

private slots:
    void linesAndText();
    void clearStartsAfresh();
    void linesRoundTrip_data();
    void linesRoundTrip();
    void modelServesTheLines();
    void followsTheBottomOnlyWhileThere();
    void clickAndKeysPickLines();

private:
    static void appendNumbered(MeasurementMemo& memo, int from, int count);
    static bool lastLineVisible(const MeasurementMemo& memo);
};

void tst_MeasurementMemo::appendNumbered(MeasurementMemo& memo, int from, int count) {
    for (int i = from; i < from + count; ++i) {
        memo.appendLine(QStringLiteral("15/12/26 13:48:%1; 21.87; 55").arg(i));
    }
}

bool tst_MeasurementMemo::lastLineVisible(const MeasurementMemo& memo) {
    const QModelIndex last = memo.model()->index(memo.lineCount() - 1, 0);
    return memo.viewport()->rect().contains(memo.visualRect(last));
}

void tst_MeasurementMemo::linesAndText() {
    MeasurementMemo memo;
    QCOMPARE(memo.lineCount(), 0);
    QCOMPARE(memo.text(), QString());

    memo.appendLine(QStringLiteral("15/12/26 13:48:20; 21.87; 55"));
    memo.appendLine(QString());
    memo.appendLine(QStringLiteral("15/12/26 13:48:22; -3.5"));

    QCOMPARE(memo.lineCount(), 3);
    QCOMPARE(memo.line(0), QStringLiteral("15/12/26 13:48:20; 21.87; 55"));
    QCOMPARE(memo.line(1), QString());
    QCOMPARE(memo.line(2), QStringLiteral("15/12/26 13:48:22; -3.5"));
    QCOMPARE(memo.line(3), QString());
    QCOMPARE(memo.line(-1), QString());
    QCOMPARE(memo.text(),
             QStringLiteral("15/12/26 13:48:20; 21.87; 55\r\n\r\n15/12/26 13:48:22; -3.5\r\n"));
    QCOMPARE(memo.utf8Text(), memo.text().toUtf8());
}

void tst_MeasurementMemo::clearStartsAfresh() {
    MeasurementMemo memo;
    appendNumbered(memo, 0, 10);
    memo.clear();
    QCOMPARE(memo.lineCount(), 0);
    QCOMPARE(memo.model()->rowCount(), 0);
    QCOMPARE(memo.text(), QString());

    memo.appendLine(QStringLiteral("dopo"));
    QCOMPARE(memo.lineCount(), 1);
    QCOMPARE(memo.line(0), QStringLiteral("dopo"));
    QCOMPARE(memo.text(), QStringLiteral("dopo\r\n"));
}

void tst_MeasurementMemo::linesRoundTrip_data() {
    QTest::addColumn<QString>("line");

    QTest::newRow("ascii") << QStringLiteral("15/12/26 13:48:20; 21.87; 55");
    QTest::newRow("degree sign") << QStringLiteral("21.87 °C");
    QTest::newRow("accented") << QStringLiteral("Umidità");
    QTest::newRow("outside the basic plane") << QStringLiteral("🌡 23.5");
    QTest::newRow("blanks kept") << QStringLiteral("  a  ");
}

// Each line sits between multi-byte neighbours, so an offset counted in
// characters instead of bytes would cut it.
void tst_MeasurementMemo::linesRoundTrip() {
    QFETCH(QString, line);

    const QString neighbour = QStringLiteral("Umidità °C");
    MeasurementMemo memo;
    memo.appendLine(neighbour);
    memo.appendLine(line);
    memo.appendLine(neighbour);

    QCOMPARE(memo.line(0), neighbour);
    QCOMPARE(memo.line(1), line);
    QCOMPARE(memo.line(2), neighbour);
    QCOMPARE(memo.text(), neighbour + "\r\n" + line + "\r\n" + neighbour + "\r\n");
}

void tst_MeasurementMemo::modelServesTheLines() {
    MeasurementMemo memo;
    QAbstractItemModel* model = memo.model();
    QVERIFY(model);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    memo.appendLine(QStringLiteral("uno"));
    memo.appendLine(QStringLiteral("due °C"));

    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), 1);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->rowCount(model->index(0, 0)), 0);
    QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("due °C"));
    QCOMPARE(model->data(model->index(0, 0), Qt::EditRole), QVariant());
    QCOMPARE(model->data(model->index(2, 0)), QVariant());
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
}

void tst_MeasurementMemo::followsTheBottomOnlyWhileThere() {
    MeasurementMemo memo;
    memo.resize(240, 120);
    appendNumbered(memo, 0, 100);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QScrollBar* bar = memo.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    QVERIFY(lastLineVisible(memo));

    appendNumbered(memo, 100, 20);
    QTRY_VERIFY(lastLineVisible(memo));
    QCOMPARE(bar->value(), bar->maximum());

    bar->setValue(0);
    const int readingFrom = bar->maximum();
    appendNumbered(memo, 120, 20);
    QTRY_VERIFY(bar->maximum() > readingFrom);
    QCOMPARE(bar->value(), 0);

    bar->setValue(bar->maximum());
    appendNumbered(memo, 140, 5);
    QTRY_VERIFY(lastLineVisible(memo));
    QCOMPARE(bar->value(), bar->maximum());
}

void tst_MeasurementMemo::clickAndKeysPickLines() {
    MeasurementMemo memo;
    memo.resize(240, 120);
    appendNumbered(memo, 0, 100);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QScrollBar* bar = memo.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(40);

    const QModelIndex picked = memo.model()->index(42, 0);
    const QRect rect = memo.visualRect(picked);
    QVERIFY(memo.viewport()->rect().contains(rect));
    QCOMPARE(memo.indexAt(rect.center()), picked);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(memo.currentIndex(), picked);
    QCOMPARE(memo.selectionModel()->selectedIndexes(), QModelIndexList{picked});

    QTest::keyClick(&memo, Qt::Key_Down);
    QCOMPARE(memo.currentIndex().row(), 43);
    QTest::keyClick(&memo, Qt::Key_Home);
    QCOMPARE(memo.currentIndex().row(), 0);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(&memo, Qt::Key_End);
    QCOMPARE(memo.currentIndex().row(), 99);
    QVERIFY(lastLineVisible(memo));
}

QTEST_MAIN(tst_MeasurementMemo)
#include "tst_MeasurementMemo.moc"

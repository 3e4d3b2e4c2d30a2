/*
 * Checks the rules behind the chart's controls as plain function calls, with no widget involved:
 * axis limits and their caps, key filters, temperature conversion, time windows, titles, mark tips
 * and bitmap names. Most tests come in pairs, where the _data slot fills a table and the slot of
 * the same name runs once for each row. The tests share no state, so rows and tests can be added
 * or run in any order. The caps come from the tested headers, while the expected texts are written
 * out, so changing a cap there makes rows fail here.
 */
#include "common/text/TypingRules.h"
#include "monitor/display/AxisLimitRules.h"
#include "monitor/display/ChartTexts.h"
#include "monitor/display/TimeWindow.h"
#include "monitor/sensor/Reading.h"

#include <QTest>

#include <optional>

class ChartRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void limitsAfterEdit_data();
    void limitsAfterEdit();
    void spanAmountIsCapped_data();
    void spanAmountIsCapped();
    void keyFilters_data();
    void keyFilters();
    void maximumGoesFirstOnlyWhenTheNewMinimumLiesAbove();
    void limitTextsConvertToWholeNumbers_data();
    void limitTextsConvertToWholeNumbers();
    void pointsConvertBothWays();
    void lastSpanWindow_data();
    void lastSpanWindow();
    void percentWindowGrowsWithTheAcquisition();
    void percentWindowBeforeAnyAcquisitionStartsAtTheOrigin();
    void title_data();
    void title();
    void markTipShowsDateTimeAndValue();
    void bitmapNamesGetTheirExtension_data();
    void bitmapNamesGetTheirExtension();
};

// The field just edited wins: its value is brought within the cap, and the other limit moves only
// if the two would otherwise cross. With a cap of 125, a minimum of 130 over a maximum of 60
// becomes 125, and the maximum is pulled up to 125 with it.
void ChartRulesTest::limitsAfterEdit_data() {
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("editedMinimum");
    QTest::addColumn<double>("cap");
    QTest::addColumn<QString>("expectedMinimum");
    QTest::addColumn<QString>("expectedMaximum");

    // The flag selects Fahrenheit. The rows below expect 125 for Celsius and 250 for Fahrenheit.
    const double celsius = TemperatureCap(false);
    const double fahrenheit = TemperatureCap(true);
    QTest::newRow("130 °C raises the maximum to the cap") << "130"
                                                          << "60" << true << celsius << "125"
                                                          << "125";
    // The same texts as in the row above, but under the Fahrenheit cap 130 stands, and the maximum
    // rises to it instead of to 125.
    QTest::newRow("130 °F is within the cap") << "130"
                                              << "60" << true << fahrenheit << "130"
                                              << "130";
    QTest::newRow("300 °F is capped at 250") << "300"
                                             << "60" << true << fahrenheit << "250"
                                             << "250";
    QTest::newRow("maximum above the cap") << "0"
                                           << "126" << false << celsius << "0"
                                           << "125";
    QTest::newRow("empty minimum") << ""
                                   << "60" << true << celsius << "0"
                                   << "60";
    // The emptied maximum becomes 0, which leaves the minimum of 10 above it, so the minimum drops
    // to 0 as well.
    QTest::newRow("empty maximum pulls the minimum down") << "10"
                                                          << "" << false << celsius << "0"
                                                          << "0";
    QTest::newRow("maximum below the minimum") << "10"
                                               << "5" << false << celsius << "5"
                                               << "5";
    // Texts that break no rule come back unchanged and are not reformatted as numbers.
    QTest::newRow("decimals kept as typed") << "10.5"
                                            << "60.25" << true << celsius << "10.5"
                                            << "60.25";
    // Compared as 0 but left as typed, unlike an empty field, which is filled with "0".
    QTest::newRow("a lone point counts as zero") << "."
                                                 << "60" << true << celsius << "."
                                                 << "60";
    QTest::newRow("percent above 100") << "0"
                                       << "150" << false << PercentCap << "0"
                                       << "100";
    // 80 is within the cap of 100, so here it is the crossing alone that moves the maximum.
    QTest::newRow("percent minimum above the maximum") << "80"
                                                       << "50" << true << PercentCap << "80"
                                                       << "80";
}

void ChartRulesTest::limitsAfterEdit() {
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(bool, editedMinimum);
    QFETCH(double, cap);
    QFETCH(QString, expectedMinimum);
    QFETCH(QString, expectedMaximum);
    const LimitTexts after = LimitsAfterEdit(
        {minimum, maximum}, editedMinimum ? EditedLimit::Minimum : EditedLimit::Maximum, cap);
    QCOMPARE(after.minimum, expectedMinimum);
    QCOMPARE(after.maximum, expectedMaximum);
}

// The cap itself is still allowed: 9999 stays, 10000 becomes 9999, and an empty field becomes "0".
void ChartRulesTest::spanAmountIsCapped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("within") << "30"
                            << "30";
    QTest::newRow("at the cap") << "9999"
                                << "9999";
    QTest::newRow("above the cap") << "10000"
                                   << "9999";
}

void ChartRulesTest::spanAmountIsCapped() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(CappedText(typed, SpanCap), expected);
}

// Each key goes through both filters: "decimal" is the answer for a field that takes one point,
// "digit" for a field of whole numbers. The text already in the field matters to the decimal
// filter alone, which refuses a second point.
void ChartRulesTest::keyFilters_data() {
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<bool>("digit");
    QTest::newRow("digit") << QChar('7') << "10" << true << true;
    QTest::newRow("first point") << QChar('.') << "60" << true << false;
    QTest::newRow("second point") << QChar('.') << "10.5" << false << false;
    QTest::newRow("letter") << QChar('a') << "" << false << false;
    QTest::newRow("minus") << QChar('-') << "" << false << false;
    QTest::newRow("comma") << QChar(',') << "" << false << false;
    // U+0663 is a digit to Unicode, and QChar::isDigit() accepts it, so a filter built on that
    // call would fail this row. Only 0 to 9 may pass.
    QTest::newRow("other script digit") << QChar(0x0663) << "" << false << false;
}

void ChartRulesTest::keyFilters() {
    QFETCH(QChar, typed);
    QFETCH(QString, current);
    QFETCH(bool, decimal);
    QFETCH(bool, digit);
    QCOMPARE(ControlloKeyPressDecimale(typed, current), decimal);
    QCOMPARE(ControlloKeyPress(typed), digit);
}

// Applying a new minimum of 80 while the maximum is still 60 would turn the axis upside down in
// between, so the maximum has to go first. Equal limits do not cross and need no special order.
void ChartRulesTest::maximumGoesFirstOnlyWhenTheNewMinimumLiesAbove() {
    QVERIFY(MaximumFirst(80, 60));
    QVERIFY(!MaximumFirst(60, 60));
    QVERIFY(!MaximumFirst(10, 60));
}

// Every text is converted to Fahrenheit and back, rounded to a whole number each time. 37 gives
// 98.6, so 99, and 99 gives 37.2, so 37 again.
void ChartRulesTest::limitTextsConvertToWholeNumbers_data() {
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("fahrenheit");
    QTest::addColumn<QString>("celsiusAgain");
    QTest::newRow("0") << "0"
                       << "32"
                       << "0";
    QTest::newRow("60") << "60"
                        << "140"
                        << "60";
    QTest::newRow("37 rounds up and back") << "37"
                                           << "99"
                                           << "37";
    QTest::newRow("36") << "36"
                        << "97"
                        << "36";
    QTest::newRow("-40 is the same in both") << "-40"
                                             << "-40"
                                             << "-40";
    // The way back does not always return the text it started from: 2.5 gives 36.5, so 37, and 37
    // gives 2.78, so 3.
    QTest::newRow("a half rounds away from zero") << "2.5"
                                                  << "37"
                                                  << "3";
    // -18 gives -0.4, which must be shown as "0" and not as "-0".
    QTest::newRow("-18 rounds to zero without a sign") << "-18"
                                                       << "0"
                                                       << "-18";
}

void ChartRulesTest::limitTextsConvertToWholeNumbers() {
    QFETCH(QString, celsius);
    QFETCH(QString, fahrenheit);
    QFETCH(QString, celsiusAgain);
    // The way back starts from the expected text, not from the first result, so each direction is
    // checked by itself.
    QCOMPARE(ConvertedLimitText(celsius, true), std::optional<QString>(fahrenheit));
    QCOMPARE(ConvertedLimitText(fahrenheit, false), std::optional<QString>(celsiusAgain));
}

// Points are converted without rounding to whole numbers, unlike the limit texts. QCOMPARE
// compares doubles with a small tolerance, which the round trip of 21.37 may need.
void ChartRulesTest::pointsConvertBothWays() {
    QCOMPARE(ConvertTemperature(100, true), 212.0);
    QCOMPARE(ConvertTemperature(212, false), 100.0);
    QCOMPARE(ConvertTemperature(ConvertTemperature(21.37, true), false), 21.37);
    // A text that is no number gives no result at all, so the caller can tell it from a limit of
    // zero.
    QCOMPARE(ConvertedLimitText(QStringLiteral("abc"), true), std::nullopt);
    QCOMPARE(ConvertedLimitText(QString(), false), std::nullopt);
}

void ChartRulesTest::lastSpanWindow_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("unit");
    // The unit travels through the table as an int and is cast back to SpanUnit in the test.
    QTest::addColumn<double>("seconds");
    QTest::newRow("30 sec") << 30.0 << int(SpanUnit::Seconds) << 30.0;
    QTest::newRow("5 min") << 5.0 << int(SpanUnit::Minutes) << 300.0;
    QTest::newRow("2 ore") << 2.0 << int(SpanUnit::Hours) << 7200.0;
    QTest::newRow("0 has no width") << 0.0 << int(SpanUnit::Hours) << 0.0;
}

void ChartRulesTest::lastSpanWindow() {
    QFETCH(double, amount);
    QFETCH(int, unit);
    QFETCH(double, seconds);
    const double now = ChartKey(QDateTime(QDate(2026, 3, 14), QTime(13, 48, 20)));
    // The window ends at now and reaches back by the amount in seconds; an amount of 0 leaves both
    // ends at now. The parentheses keep the comma inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(LastSpanWindow(now, amount, SpanUnit(unit)), (AxisWindow{now - seconds, now}));
}

// The percentages are shares of the time from the start to now. After 600 seconds, 0 to 50 covers
// the first 300; a minute later the same percentages cover 330, and the start has not moved. 25 to
// 100 of 600 seconds runs from 150 to 600.
void ChartRulesTest::percentWindowGrowsWithTheAcquisition() {
    const QDateTime started(QDate(2026, 3, 14), QTime(13, 0, 0));
    const double start = ChartKey(started);
    QCOMPARE(PercentWindow(start, ChartKey(started.addSecs(600)), 0, 50),
             (AxisWindow{start, start + 300}));
    QCOMPARE(PercentWindow(start, ChartKey(started.addSecs(660)), 0, 50),
             (AxisWindow{start, start + 330}));
    QCOMPARE(PercentWindow(start, ChartKey(started.addSecs(600)), 25, 100),
             (AxisWindow{start + 150, start + 600}));
}

// With the origin standing in as the start, 0 to 100 percent covers everything from 30 December
// 1899 to now.
void ChartRulesTest::percentWindowBeforeAnyAcquisitionStartsAtTheOrigin() {
    const double origin = ChartKey(DateTimeOrigin());
    QCOMPARE(DateTimeOrigin().date(), QDate(1899, 12, 30));
    const double now = ChartKey(QDateTime(QDate(2026, 3, 14), QTime(13, 48, 20)));
    QCOMPARE(PercentWindow(origin, now, 0, 100), (AxisWindow{origin, now}));
}

void ChartRulesTest::title_data() {
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<bool>("humidity");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << true << true << "T+U";
    QTest::newRow("temperature") << true << false << "T";
    QTest::newRow("humidity") << false << true << "U";
    QTest::newRow("neither") << false << false << "";
}

void ChartRulesTest::title() {
    QFETCH(bool, temperature);
    QFETCH(bool, humidity);
    QFETCH(QString, expected);
    // The names are passed in the order temperature, humidity, both. With neither line shown the
    // title is empty.
    QCOMPARE(ChartTitle(temperature, humidity, {"T", "U", "T+U"}), expected);
}

void ChartRulesTest::markTipShowsDateTimeAndValue() {
    const double key = ChartKey(QDateTime(QDate(2026, 3, 14), QTime(13, 48, 20)));
    QCOMPARE(MarkTipText(key, 23.46), QStringLiteral("14/03/26 13:48:20 23.5"));
    // Keys count seconds, so half a second more must still show second 20: the time is cut, not
    // rounded. The value is rounded to one decimal, and -0.04 must lose its sign.
    QCOMPARE(MarkTipText(key + 0.5, -0.04), QStringLiteral("14/03/26 13:48:20 0.0"));
}

// A name that already has an extension keeps it, even one that is not bmp. Only the last part of
// the path counts, so the point in "v1.2" does not stand for an extension.
void ChartRulesTest::bitmapNamesGetTheirExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "/tmp/grafico"
                                  << "/tmp/grafico.bmp";
    QTest::newRow("bmp") << "/tmp/grafico.bmp"
                         << "/tmp/grafico.bmp";
    QTest::newRow("another extension kept") << "/tmp/grafico.png"
                                            << "/tmp/grafico.png";
    QTest::newRow("point in the folder only") << "/tmp/v1.2/grafico"
                                              << "/tmp/v1.2/grafico.bmp";
}

void ChartRulesTest::bitmapNamesGetTheirExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QCOMPARE(WithBitmapExtension(chosen), expected);
}

QTEST_GUILESS_MAIN(ChartRulesTest)
#include "tst_ChartRules.moc"

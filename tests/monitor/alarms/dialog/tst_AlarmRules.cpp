/*
 * Checks the free functions behind the alarm fields: waiting time, limits, unit conversion, key
 * filters, message texts and port. Most take the text of a field and return the text or number to
 * use, so they run without a form, a store or the current time. Each slot ending in _data fills a
 * table, and the slot of the same name runs once per row. An empty optional in a table means that
 * there is no result, which is different from a zero.
 */
#include "monitor/alarms/dialog/AlarmLimitRules.h"
#include "monitor/alarms/dialog/AlarmTextRules.h"
#include "monitor/alarms/dialog/EmailPreparata.h"
#include "monitor/alarms/dialog/WaitIntervalRules.h"
#include "monitor/sensor/Reading.h"

#include <QTest>

#include <optional>

using OptionalText = std::optional<QString>;
using OptionalSeconds = std::optional<qint64>;

// QTest::addColumn needs a metatype for its column type. The aliases let the tables, QFETCH and
// these macros use one spelling.
Q_DECLARE_METATYPE(LimitField)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalSeconds)

class TestAlarmRules : public QObject {
    Q_OBJECT

private slots:
    // Three outcomes are covered: a whole number from 1 up is kept, an empty text or a number
    // below 1 becomes 1, and a text that is no 32-bit integer becomes 31536000, which is 8760
    // hours. The qint64 casts are required, because a value streamed into a row must have exactly
    // the type of its column.
    void waitInterval_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("label");

        // The label leaves out the minutes when they are zero but still shows the seconds, hence
        // "1h 0s" here and "1h 1m 0s" for 3660.
        QTest::newRow("an hour") << "3600"
                                 << "3600" << qint64(3600) << "[ 1h 0s ]";
        QTest::newRow("minute and a half") << "90"
                                           << "90" << qint64(90) << "[ 1m 30s ]";
        QTest::newRow("all three parts") << "3661"
                                         << "3661" << qint64(3661) << "[ 1h 1m 1s ]";
        QTest::newRow("hour and minute") << "3660"
                                         << "3660" << qint64(3660) << "[ 1h 1m 0s ]";
        QTest::newRow("seconds only") << "45"
                                      << "45" << qint64(45) << "[ 45s ]";
        QTest::newRow("zero") << "0"
                              << "1" << qint64(1) << "[ 1s ]";
        QTest::newRow("two zeros") << "00"
                                   << "1" << qint64(1) << "[ 1s ]";
        // Empty is treated as a number below one, not like letters, which give the long wait.
        QTest::newRow("empty") << ""
                               << "1" << qint64(1) << "[ 1s ]";
        QTest::newRow("below one") << "-5"
                                   << "1" << qint64(1) << "[ 1s ]";
        QTest::newRow("letters") << "abc"
                                 << "31536000" << qint64(31536000) << "[ 8760h 0s ]";
        QTest::newRow("beyond 32 bits") << "99999999999"
                                        << "31536000" << qint64(31536000) << "[ 8760h 0s ]";
        // 2147483648 no longer fits a signed 32-bit integer, so it is handled like letters.
        QTest::newRow("one past the 32-bit range")
            << "2147483648"
            << "31536000" << qint64(31536000) << "[ 8760h 0s ]";
        QTest::newRow("a time typed") << "1:30"
                                      << "31536000" << qint64(31536000) << "[ 8760h 0s ]";
        // The fallback of 31536000 is not an upper bound: this larger number is kept. 596523 hours
        // are 2147482800 seconds, and the 847 left make 14 minutes and 7 seconds.
        QTest::newRow("largest whole number")
            << "2147483647"
            << "2147483647" << qint64(2147483647) << "[ 596523h 14m 7s ]";
    }

    void waitInterval() {
        QFETCH(QString, typed);
        QFETCH(qint64, seconds);
        const WaitInterval wait = AcceptedWait(typed);
        QTEST(wait.text, "text");
        QCOMPARE(wait.seconds, seconds);
        QTEST(WaitLabel(wait.seconds), "label");
        // The wait timer counts milliseconds: they must not wrap.
        QCOMPARE(wait.seconds * 1000 / 1000, seconds);
        // In the largest row the product is 2147483647000, far beyond 32 bits, so the seconds must
        // be held in a 64-bit type before they are multiplied.
        QVERIFY(wait.seconds * 1000 > 0);
    }

    void splitsTheWait() {
        // 3660 is one hour of 3600 seconds plus one minute of 60, with nothing left. Hours are not
        // carried into days, as the longest wait with its 8760 hours shows.
        const WaitParts parts = SplitWait(3660);
        QCOMPARE(parts.hours, 1);
        QCOMPARE(parts.minutes, 1);
        QCOMPARE(parts.seconds, 0);
        QCOMPARE(SplitWait(LongestWaitSeconds).hours, 8760);
    }

    void waitFromSelectors_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<OptionalSeconds>("wait");

        // The sum is 1 * 3600 + 1 * 60 + 2 = 3662.
        QTest::newRow("seconds chosen") << "1"
                                        << "1"
                                        << "2" << OptionalSeconds(3662);
        // An empty part counts as zero, and so may the whole sum. The minimum of one second is not
        // applied here but by AcceptedWait.
        QTest::newRow("empty counts zero") << ""
                                           << ""
                                           << "" << OptionalSeconds(0);
        QTest::newRow("one empty") << "2"
                                   << ""
                                   << "5" << OptionalSeconds(7205);
        QTest::newRow("typed hours beyond the list") << "8760"
                                                     << "0"
                                                     << "0" << OptionalSeconds(31536000);
        // The same number in all three parts makes it n * (3600 + 60 + 1), hence the factor 3661.
        // The cast comes before the multiplication, as the expected value would otherwise overflow
        // an int.
        QTest::newRow("largest parts without overflow")
            << "2147483647"
            << "2147483647"
            << "2147483647" << OptionalSeconds(qint64(2147483647) * 3661);
        // One part that is no number voids the whole result, even though the other two are valid
        // zeros. There is no partial sum.
        QTest::newRow("a time typed") << "1:"
                                      << "0"
                                      << "0" << OptionalSeconds();
        QTest::newRow("beyond 32 bits") << "99999999999"
                                        << "0"
                                        << "0" << OptionalSeconds();
    }

    void waitFromSelectors() {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QString, seconds);
        QTEST(WaitFromSelectors(hours, minutes, seconds), "wait");
    }

    // The rule has two steps. A text that is no number becomes "0"; then the value is compared
    // with its partner's and, if the order is wrong, takes over the partner's text. Only the
    // field's own text is returned, the partner is not changed.
    void limitAcceptance_data() {
        QTest::addColumn<LimitField>("field");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("accepted");

        using F = LimitField;
        QTest::newRow("minimum above maximum") << F::TempMin << "40"
                                               << "35"
                                               << "35";
        QTest::newRow("minimum in order") << F::TempMin << "10"
                                          << "35"
                                          << "10";
        // 3.5 and 3.50 are equal as numbers, so the order is fine and the field keeps its own
        // spelling. A comparison of texts would tell them apart.
        QTest::newRow("minimum equal to maximum") << F::TempMin << "3.5"
                                                  << "3.50"
                                                  << "3.5";
        QTest::newRow("minimum no number") << F::TempMin << "abc"
                                           << "35"
                                           << "0";
        // A partner that is no number cannot be compared, so it is not taken as 0 and 40 stays.
        QTest::newRow("minimum, maximum no number") << F::TempMin << "40"
                                                    << ""
                                                    << "40";
        QTest::newRow("maximum below minimum") << F::TempMax << "5"
                                               << "10"
                                               << "10";
        // Both steps at work: the empty text becomes 0, which is below the minimum of 10, so the
        // result is "10" and not "0".
        QTest::newRow("empty maximum becomes 0, then ordered") << F::TempMax << ""
                                                               << "10"
                                                               << "10";
        QTest::newRow("negative minimum stays") << F::TempMin << "-5"
                                                << "35"
                                                << "-5";
        QTest::newRow("humidity minimum above maximum") << F::RHMin << "90"
                                                        << "80"
                                                        << "80";
        QTest::newRow("humidity maximum below minimum") << F::RHMax << "50"
                                                        << "60"
                                                        << "60";
        QTest::newRow("humidity lone point") << F::RHMax << "."
                                             << "0"
                                             << "0";
        // The shutdown limit may not lie below the upper temperature limit: 40 against 60 gives
        // 60, while the 70 of the next row stays.
        QTest::newRow("shutdown below upper limit") << F::Shutdown << "40"
                                                    << "60"
                                                    << "60";
        QTest::newRow("shutdown above upper limit") << F::Shutdown << "70"
                                                    << "60"
                                                    << "70";
        // The partner's 60 is there to show that it is ignored. Only the number check applies to
        // this field, as the next row shows.
        QTest::newRow("start program has no rule") << F::StartApp << "10"
                                                   << "60"
                                                   << "10";
        QTest::newRow("start program no number") << F::StartApp << "x"
                                                 << ""
                                                 << "0";
    }

    void limitAcceptance() {
        QFETCH(LimitField, field);
        QFETCH(QString, own);
        QFETCH(QString, partner);
        QTEST(AcceptedLimitText(field, own, partner), "accepted");
    }

    void partnersAndNames() {
        QCOMPARE(OrderingPartner(LimitField::Shutdown), LimitField::TempMax);
        // No partner means no ordering rule, which is why AcceptedLimitText keeps a start limit of
        // 10 beside 60.
        QCOMPARE(OrderingPartner(LimitField::StartApp), std::nullopt);
        // The control name and the log prefix are separate texts: the prefix of this field has no
        // "Edit" in front, and its trailing space belongs to it.
        QCOMPARE(LimitFieldName(LimitField::Shutdown), QStringLiteral("EditTempShutdown"));
        QCOMPARE(LimitLogPrefix(LimitField::RHMax), QStringLiteral("LimiteRHMax "));
        QCOMPARE(LimitLogPrefix(LimitField::Shutdown), QStringLiteral("TempShutdown "));
        QCOMPARE(LimitLogPrefix(LimitField::StartApp), QStringLiteral("TempStartApp "));
    }

    void decimalTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");

        QTest::newRow("decimal") << "3.5" << true << 3.5;
        QTest::newRow("negative") << "-2" << true << -2.0;
        // A comma is refused here, so a typed "3,5" has to pass through WithDecimalPoints before
        // it counts as a number.
        QTest::newRow("comma") << "3,5" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
    }

    void decimalTexts() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        const auto value = DecimalValue(text);
        QCOMPARE(value.has_value(), number);
        // The optional may only be dereferenced when it holds a value; the 0.0 in the other rows
        // is not compared.
        if (number)
            QTEST(*value, "value");
    }

    void commaIsTheDecimalPoint() {
        QCOMPARE(WithDecimalPoints(QStringLiteral("3,5")), QStringLiteral("3.5"));
        // Each comma is replaced, even where the result is no number. Judging the text is left to
        // DecimalValue.
        QCOMPARE(WithDecimalPoints(QStringLiteral("1,2,3")), QStringLiteral("1.2.3"));
        QCOMPARE(WithDecimalPoints(QStringLiteral("35")), QStringLiteral("35"));
    }

    void shutdownFollowsTheUpperLimit_data() {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("shutdown");
        QTest::addColumn<OptionalText>("followed");

        // Only a maximum strictly above the shutdown limit moves it. With 60 over 50 the new text
        // is "60"; at 50 or 40 there is no result and the field keeps its text.
        QTest::newRow("raised above") << "60"
                                      << "50" << OptionalText("60");
        QTest::newRow("equal") << "50"
                               << "50" << OptionalText();
        QTest::newRow("below") << "40"
                               << "50" << OptionalText();
        // While a new number is typed the field may be empty for a moment. That must not count as
        // 0 or as a change.
        QTest::newRow("maximum emptied while typing") << ""
                                                      << "50" << OptionalText();
        QTest::newRow("shutdown no number") << "60"
                                            << "abc" << OptionalText();
    }

    void shutdownFollowsTheUpperLimit() {
        QFETCH(QString, maximum);
        QFETCH(QString, shutdown);
        QTEST(ShutdownAfterMaxChange(maximum, shutdown), "followed");
    }

    // Celsius to Fahrenheit is value * 9 / 5 + 32, so 35 gives 63 + 32 = 95. Results are whole
    // numbers, so converting there and back can change a limit: 37.5 becomes 100, and 100 comes
    // back as 38.
    void unitConversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("toFahrenheit");
        QTest::addColumn<OptionalText>("converted");

        QTest::newRow("lower limit") << "10" << true << OptionalText("50");
        QTest::newRow("upper limit") << "35" << true << OptionalText("95");
        QTest::newRow("shutdown") << "50" << true << OptionalText("122");
        QTest::newRow("back to Celsius") << "122" << false << OptionalText("50");
        // 37.5 gives exactly 99.5, and the half is rounded up to 100.
        QTest::newRow("rounded to whole") << "37.5" << true << OptionalText("100");
        // 33 - 32 = 1, times 5 / 9 is about 0.56, so the nearest whole number is 1.
        QTest::newRow("rounded half away from zero") << "33" << false << OptionalText("1");
        QTest::newRow("same in both") << "-40" << true << OptionalText("-40");
        QTest::newRow("no number stays") << "abc" << true << OptionalText();
    }

    void unitConversion() {
        QFETCH(QString, text);
        QFETCH(bool, toFahrenheit);
        QTEST(ConvertedLimitText(text, toFahrenheit), "converted");
    }

    void groupCaptionNamesTheUnit() {
        const QString limit = QStringLiteral(" Limite di Temperatura tollerato ");
        // The spaces belong to the expected text. The unit goes in before the caption's trailing
        // space, and the Fahrenheit caption ends with two spaces where the Celsius one has a
        // single space.
        QCOMPARE(TemperatureGroupCaption(limit, false),
                 QStringLiteral(" Limite di Temperatura tollerato (°C) "));
        QCOMPARE(TemperatureGroupCaption(limit, true),
                 QStringLiteral(" Limite di Temperatura tollerato (°F)  "));
    }

    void typingFilters() {
        // The second argument lets the colon through, as times like "8:00" need, and nothing else
        // checked here: letters stay refused with it.
        QVERIFY(IntegerKeyAccepted(QLatin1Char('5'), false));
        QVERIFY(!IntegerKeyAccepted(QLatin1Char(':'), false));
        QVERIFY(IntegerKeyAccepted(QLatin1Char(':'), true));
        QVERIFY(!IntegerKeyAccepted(QLatin1Char('a'), true));
        QVERIFY(!IntegerKeyAccepted(QLatin1Char('.'), false));
        // This filter looks at a text and not at a key: 14 characters are still accepted, 15 are
        // not.
        QVERIFY(MittenteKeyAccepted(QString(14, QLatin1Char('1'))));
        QVERIFY(!MittenteKeyAccepted(QString(15, QLatin1Char('1'))));
    }

    void plainLetters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");

        // The accent becomes an apostrophe after the plain letter, so each replaced letter makes
        // the text one character longer, which SmsLength then counts. The file must stay in UTF-8,
        // as QString reads these literals that way.
        QTest::newRow("humidity line") << "Umidità: $RH$%"
                                       << "Umidita': $RH$%";
        // Both forms of e end as e', so the replacement cannot be undone.
        QTest::newRow("every vowel") << "à è é ì ò ù"
                                     << "a' e' e' i' o' u'";
        QTest::newRow("capitals stay") << "À È Ù"
                                       << "À È Ù";
        QTest::newRow("nothing to replace") << "Data: $data$"
                                            << "Data: $data$";
    }

    void plainLetters() {
        QFETCH(QString, text);
        QTEST(WithoutAccents(text), "plain");
    }

    void smsLength_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<qsizetype>("length");

        QTest::newRow("one line") << "Umidita': 45.5%" << qsizetype(15);
        // A line break counts as two characters whether it is \n or \r\n, so a text has the same
        // length in the memo and in the store: 1 + 2 + 1 = 4.
        QTest::newRow("line break counts two") << "a\nb" << qsizetype(4);
        QTest::newRow("stored line break") << "a\r\nb" << qsizetype(4);
        QTest::newRow("empty") << "" << qsizetype(0);
    }

    void smsLength() {
        QFETCH(QString, message);
        QTEST(SmsLength(message), "length");
    }

    void placeholders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("humidity");
        QTest::addColumn<QString>("filled");

        // Names are matched in any letter case. The date stands day first with a two-digit year,
        // followed by the time in 24 hours.
        QTest::newRow("any letter case") << "T=$temp$ RH=$rh$ D=$DATA$" << 23.45 << 45.5
                                         << "T=23.45 RH=45.5 D=14/03/26 13:48:20";
        QTest::newRow("whole number") << "$TEMP$ $RH$" << 21.0 << 55.0 << "21 55";
        QTest::newRow("negative") << "$Temp$" << -3.5 << 0.0 << "-3.5";
        QTest::newRow("before the first reading") << "$temp$/$RH$" << 0.0 << 0.0 << "0/0";
        // 0.1 + 0.2 is 0.30000000000000004 as a double. The message must show 0.3, so the number
        // cannot be written with full precision.
        QTest::newRow("binary fractions") << "$temp$" << 0.1 + 0.2 << 0.0 << "0.3";
        QTest::newRow("every occurrence") << "$temp$$temp$" << 1.5 << 0.0 << "1.51.5";
        // Without the closing dollar sign it is no placeholder, and the text stays as typed.
        QTest::newRow("incomplete names stay") << "$temp $RH" << 1.0 << 2.0 << "$temp $RH";
    }

    void placeholders() {
        QFETCH(QString, text);
        QFETCH(double, temperature);
        QFETCH(double, humidity);
        // The moment is passed in rather than read from the clock, so the date text can be
        // compared exactly.
        const QDateTime when(QDate(2026, 3, 14), QTime(13, 48, 20));
        QTEST(WithPlaceholders(text, temperature, humidity, when), "filled");
    }

    void memoTextsAsStored() {
        QCOMPARE(MemoTextForStore(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
        // A text that already has \r\n stays as it is. A plain replacement of \n would double the
        // \r.
        QCOMPARE(MemoTextForStore(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));
        QCOMPARE(MemoTextFromStore(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
    }

    void port_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("port");

        // Unlike the waiting time, a port has no fallback value: an empty text, letters and a
        // number too large for an int all give no result.
        QTest::newRow("usual") << "25" << std::optional<int>(25);
        QTest::newRow("letters") << "abc" << std::optional<int>();
        QTest::newRow("empty") << "" << std::optional<int>();
        QTest::newRow("beyond 32 bits") << "99999999999" << std::optional<int>();
    }

    void port() {
        QFETCH(QString, text);
        QTEST(PortNumber(text), "port");
    }

    void portErrorNamesTheText() {
        // The rejected text appears unchanged between the quotes, so the user sees what was typed.
        QCOMPARE(PortErrorText(QStringLiteral("2x5")),
                 QStringLiteral("'2x5' is not a valid integer value"));
    }
};

// No widgets are used, so this macro's QCoreApplication is enough and the tests run without a
// display. A test that creates a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestAlarmRules)
#include "tst_AlarmRules.moc"

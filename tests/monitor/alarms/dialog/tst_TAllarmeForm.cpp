/*
 * Exercises the alarm settings dialog through its real widgets, found by object name, and checks
 * what comes out: field texts, limits in effect, stored settings, log lines, prompts and calls to
 * the host. The fixture f holds the surroundings shared by the tests; it is reset before a test
 * runs and its dialog is dropped afterwards. Calling f.form() creates the dialog and makes it read
 * its settings, so values that the reading should find are seeded before that call. Typing into a
 * field and leaving it are separate steps, because a limit is accepted on leaving, not while it is
 * being typed.
 */
#include "AlarmDialogFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

// QTest::addColumn and QFETCH look a column's type up as a metatype, so both enums are declared
// here to serve as columns in the data tables below.
Q_DECLARE_METATYPE(LimitField)
Q_DECLARE_METATYPE(Prompts::Answer)

class TestTAllarmeForm : public QObject {
    Q_OBJECT

    AlarmDialogFixture f;

    // Returns the widget itself, so tests compare it by pointer with page() to see which tab a
    // refused action has brought forward.
    QWidget* currentPage() { return f.find<QTabWidget>("AdvOfficePager1")->currentWidget(); }
    QWidget* page(const char* name) { return f.find<QWidget>(name); }
    // Copies the list in display order, so one comparison covers the content, the order and the
    // length.
    static QStringList items(const QComboBox* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all.append(list->itemText(i));
        return all;
    }
    // The e-mail alarm and the regular e-mail both switch themselves off again without a
    // recipient. Tests that need either of them on call this first.
    void giveRecipient() { f.edit("LblDest")->setText(QStringLiteral("alarm@example.org")); }
    // Reads the limit in effect, which can differ from the text in the field: typed text does not
    // count until it is accepted. Compare with f.text(nameOf(field)) to see both sides.
    double soglia(LimitField field) {
        TAllarmeForm& form = f.form();
        switch (field) {
        case LimitField::TempMin:
            return form.SogliaTempMin();
        case LimitField::TempMax:
            return form.SogliaTempMax();
        case LimitField::RHMin:
            return form.SogliaRHMin();
        case LimitField::RHMax:
            return form.SogliaRHMax();
        case LimitField::Shutdown:
            return form.SogliaSpegnimento();
        case LimitField::StartApp:
            return form.SogliaAvvioProgramma();
        }
        // Reached only by a value outside the enumerators handled above. The switch has no
        // default, so a compiler can still warn when a new limit field is left out.
        return -1;
    }
    // Gives the widget's object name as bytes, the form that f.text, f.type and f.leave are called
    // with. It is not the log key in all cases: the field EditTempShutdown is logged as
    // TempShutdown.
    QByteArray nameOf(LimitField field) { return LimitFieldName(field).toLatin1(); }

private slots:
    // Runs once for the whole suite, whereas init() and cleanup() run around each test function
    // and, in data-driven tests, around each row. A row therefore starts from a fresh fixture and
    // can't see what an earlier row changed.
    void initTestCase() { f.initLog(); }
    void init() { f.reset(); }
    void cleanup() { f.dialog.reset(); }

    // ---- Creation and opening ----

    void firstStartWithoutSettings() {
        // With nothing stored, this first call has to build the dialog from its defaults alone;
        // the checks below pin those defaults.
        TAllarmeForm& form = f.form();
        QVERIFY(form.DialogoAllarmeCreato());
        QCOMPARE(form.windowTitle(), QStringLiteral("Imposta Allarme"));
        QVERIFY(f.box("chkPopUp")->isChecked());
        QVERIFY(f.MostraPopUp->isChecked());
        QVERIFY(!f.box("ChkSensoreSilenzioso")->isChecked());
        QCOMPARE(f.list("AdvOfSel_htipo_emailok")->currentText(), QStringLiteral("ogni"));
        QCOMPARE(f.list("AdvOfSel_h_emailok")->currentText(), QStringLiteral("24"));
        QVERIFY(!f.find<QLabel>("Label23")->isHidden());
        // The limits must be in effect as soon as the dialog exists, without a field having been
        // entered and left.
        for (LimitField field : AllLimitFields)
            QCOMPARE(soglia(field), f.text(nameOf(field)).toDouble());
        QCOMPARE(form.SogliaTempMax(), 35);
        QCOMPARE(f.find<QGroupBox>("GroupBox1")->title(),
                 QStringLiteral("  Limite di Temperatura tollerato (°C) "));
        QCOMPARE(currentPage(), page("AdvOfficePage1"));
        // The template's own length, placeholders unfilled: 81 + 2 + 21 + 2 + 14 + 2 + 12.
        QCOMPARE(f.find<QLabel>("lblNumChar")->text(), QStringLiteral("134 caratteri"));
        // One entry, false: with the regular e-mail off by default, creation stops its timer once
        // and does not start it.
        QCOMPARE(f.timerRuns, QList<bool>{false});
        // The reading flag is raised and then lowered, once each, around the loading of settings.
        // While it is up, the main toggle does not write to the store, as
        // emailAlarmAndTheMainToggle shows.
        QCOMPARE(f.readingFlags, QList<bool>({true, false}));
        QVERIFY(f.logHasInOrder({"Alarm setting", "Reading setting (alarm)...",
                                 "o Software\\Norvane\\Ventaro", "Setting read", "LimiteTempMin 10",
                                 "LimiteTempMax 35", "LimiteRHMin 0", "LimiteRHMax 100",
                                 "TempShutdown 50", "TempStartApp 50",
                                 "EmailFunzionamRegolare 0 Tipo=0 Timer=24"}));
        QVERIFY(f.prompts.shown().isEmpty());
    }

    void popUpStaysOnAfterARestart() {
        // Queued before openModal() because that call runs its own event loop and returns after
        // the dialog has closed. The click is delivered inside that loop; posted later, it would
        // never come and the test would hang.
        QTimer::singleShot(0, &f.form(), [&] { f.find<QPushButton>("OK")->click(); });
        f.form().openModal();
        QVERIFY(!f.form().isVisible());
        QCOMPARE(f.stored(QStringLiteral("popup")).toInt(), 1);
        // The value 1 has been stored by OK, so the new dialog has to come up checked from the
        // store as well as by default.
        f.restart();
        QVERIFY(f.box("chkPopUp")->isChecked());
    }

    void storedPopUpWinsOverTheMainToggle() {
        // Stored before f.form(), since the setting is read at creation. The value is the opposite
        // of the default, which is on, so a setting that was ignored would show.
        f.seed(QStringLiteral("popup"), 0);
        f.form();
        QVERIFY(!f.box("chkPopUp")->isChecked());
    }

    void openingTakesTheMainWindowsState() {
        f.seed(QStringLiteral("email"), QStringLiteral("alarm@example.org"));
        // Set to red so that the grey expected after show() proves that opening resets the light.
        f.form().setEmailLight(EmailLight::Red);
        f.CheckAllarmeEmail->setChecked(true);
        f.MostraPopUp->setChecked(false);
        // Changed after creation, so the 90 in the field can only come from opening the dialog,
        // which fetches the value again. 90 seconds read as 60 + 30, hence 1m 30s.
        f.waitSeconds = 90;
        f.form().show();
        QVERIFY(f.box("CheckAllarme")->isChecked());
        QVERIFY(!f.box("chkPopUp")->isChecked());
        QCOMPARE(f.text("IntervalloAllarme"), QStringLiteral("90"));
        QCOMPARE(f.find<QLabel>("LabelIntervallo")->text(), QStringLiteral("[ 1m 30s ]"));
        // The timer keeps running on the period it already has.
        QVERIFY(f.waitPeriods.isEmpty());
        QCOMPARE(f.form().emailLight(), EmailLight::Grey);
        const QRect own = f.form().frameGeometry();
        // The dialog is centred on the main window, which stands at 100, 200 and measures 800 by
        // 600, so its centre is at 500, 500. Half of the dialog's own frame is taken off, with the
        // same integer division as here; another rounding could be one pixel out.
        QCOMPARE(own.left(), 100 + 800 / 2 - own.width() / 2);
        QCOMPARE(own.top(), 200 + 600 / 2 - own.height() / 2);
    }

    void worksWhenTheKeyCannotBeOpened() {
        // A plain file takes the name that the settings path uses as a folder, so the path below
        // it can't be opened.
        QFile blocker(QStringLiteral("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore unreachable(QStringLiteral("not-a-folder/Ventaro.conf"));
        // Built by hand because f.form() would use the fixture's working store. FormCreate() must
        // then be called explicitly, as it does the set-up and the reading.
        TAllarmeForm form(unreachable, f.prompts, f.shell, f.clock, f.lingua, f.lettura,
                          f.mainWindow.get(), f.host);
        form.FormCreate();
        QVERIFY(form.DialogoAllarmeCreato());
        form.SalvaImpostazioniAllarme();
        const QStringList log = f.log();
        const qsizetype read = log.indexOf(QStringLiteral("Reading setting (alarm)..."));
        // The end line follows the start line directly, so no value was logged in between. value()
        // yields an empty string past the end, which makes a missing line fail the comparison
        // rather than crash.
        QCOMPARE(log.value(read + 1), QStringLiteral("Setting read"));
        // Saving runs through to its last line too, although nothing can be written.
        QCOMPARE(log.mid(log.size() - 2),
                 QStringList({"Saving setting (alarm)...", "Setting saved"}));
    }

    // ---- Wait interval ----

    void waitInterval_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("selectors"); // hours, minutes, seconds

        // 3660 is 1 x 3600 + 1 x 60 + 0, which gives the three selectors. The label keeps the
        // seconds even when they are zero.
        QTest::newRow("hour and minute") << "3660"
                                         << "3660"
                                         << "[ 1h 1m 0s ]" << QStringList{"1", "1", "0"};
        // One second is the smallest interval, so 0 is rewritten as 1. The label leaves out hours
        // and minutes that are zero.
        QTest::newRow("zero") << "0"
                              << "1"
                              << "[ 1s ]" << QStringList{"0", "0", "1"};
        QTest::newRow("two zeros") << "00"
                                   << "1"
                                   << "[ 1s ]" << QStringList{"0", "0", "1"};
        // An emptied field counts as zero and so becomes 1 as well; the field does not stay blank.
        QTest::newRow("emptied") << ""
                                 << "1"
                                 << "[ 1s ]" << QStringList{"0", "0", "1"};
    }

    void waitInterval() {
        QFETCH(QString, typed);
        QFETCH(QStringList, selectors);
        f.form();
        QLineEdit* interval = f.edit("IntervalloAllarme");
        // QLineEdit emits textChanged only when the text differs. Setting 77 first makes sure that
        // the row's text is a change and that the handler runs for it.
        interval->setText(QStringLiteral("77"));
        interval->setText(typed);
        QTEST(interval->text(), "text");
        QTEST(f.find<QLabel>("LabelIntervallo")->text(), "label");
        QCOMPARE(
            QStringList({f.list("AdvOfSel_h")->currentText(), f.list("AdvOfSel_m")->currentText(),
                         f.list("AdvOfSel_s")->currentText()}),
            selectors);
        // The main program's value follows the corrected text, not the typed one: after typing 0
        // it is 1.
        QCOMPARE(f.waitSeconds, f.text("IntervalloAllarme").toLongLong());
        QCOMPARE(f.log().last(),
                 QStringLiteral("intervallo min allarme ") + f.text("IntervalloAllarme"));
    }

    // Typing an interval: no letters, and no ":" while the regular e-mail
    // goes every N hours.
    void intervalTypingFilter() {
        f.form();
        QLineEdit* interval = f.edit("IntervalloAllarme");
        interval->setText(QStringLiteral("5"));
        interval->selectAll();
        // The selected 5 is replaced by the 7, then the x and the colon are dropped, leaving 70.
        // That is 60 + 10 seconds, so the label reads 1m 10s.
        QTest::keyClicks(interval, QStringLiteral("7x:0"));
        QCOMPARE(interval->text(), QStringLiteral("70"));
        QCOMPARE(f.find<QLabel>("LabelIntervallo")->text(), QStringLiteral("[ 1m 10s ]"));
    }

    void selectorsMakeTheInterval() {
        f.form();
        f.edit("IntervalloAllarme")->setText(QStringLiteral("3660"));
        // The seconds list starts at 0, so index 2 means 2 seconds: 3600 + 60 + 2 = 3662. The new
        // period is also passed on to the running timer.
        f.list("AdvOfSel_s")->setCurrentIndex(2);
        QCOMPARE(f.text("IntervalloAllarme"), QStringLiteral("3662"));
        QCOMPARE(f.waitPeriods.last(), 3662);
        QComboBox* hours = f.list("AdvOfSel_h");
        // An emptied selector falls back to 0 instead of spoiling the sum. With the hour gone, 60
        // + 2 = 62 seconds remain.
        hours->setEditText(QString());
        QCOMPARE(hours->currentText(), QStringLiteral("0"));
        QCOMPARE(f.text("IntervalloAllarme"), QStringLiteral("62"));
        QCOMPARE(f.find<QLabel>("LabelIntervallo")->text(), QStringLiteral("[ 1m 2s ]"));
    }

    void storedIntervalThatIsNoNumber_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("letters") << "abc";
        // The largest signed 32-bit value is 2147483647, so this text is all digits and still
        // can't be taken as an interval.
        QTest::newRow("beyond 32 bits") << "99999999999";
    }

    void storedIntervalThatIsNoNumber() {
        QFETCH(QString, stored);
        f.seed(QStringLiteral("intervallo"), stored);
        f.form();
        // Unusable stored text is replaced by 31536000 seconds, which is 8760 hours of 3600
        // seconds, or 365 days. The label skips the zero minutes but keeps the zero seconds.
        QCOMPARE(f.text("IntervalloAllarme"), QStringLiteral("31536000"));
        QCOMPARE(f.find<QLabel>("LabelIntervallo")->text(), QStringLiteral("[ 8760h 0s ]"));
        // A single entry: the timer gets the replacement once and is not first given a wrong
        // period.
        QCOMPARE(f.waitPeriods, QList<qint64>{31536000});
    }

    // ---- Limit fields ----

    void leavingAFieldAcceptsIt_data() {
        QTest::addColumn<LimitField>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("logLine");

        using F = LimitField;
        // The rows start from the defaults: temperature 10 to 35, humidity 0 to 100, shutdown and
        // program start at 50. A minimum of 40 would pass the maximum, so it is pulled back to 35.
        QTest::newRow("minimum above maximum") << F::TempMin << "40"
                                               << "35"
                                               << "LimiteTempMin 35";
        // The field being left gives way, not its partner: the maximum rises to the minimum of 10
        // and the minimum stays as it is.
        QTest::newRow("maximum below minimum") << F::TempMax << "5"
                                               << "10"
                                               << "LimiteTempMax 10";
        // An empty field is read as 0. That is allowed here because the humidity minimum is 0 too,
        // so maximum and minimum may be equal.
        QTest::newRow("emptied humidity maximum") << F::RHMax << ""
                                                  << "0"
                                                  << "LimiteRHMax 0";
        QTest::newRow("humidity minimum") << F::RHMin << "20.5"
                                          << "20.5"
                                          << "LimiteRHMin 20.5";
        // The shutdown temperature may not lie below the upper limit, so 30 is raised to 35.
        QTest::newRow("shutdown below the upper limit") << F::Shutdown << "30"
                                                        << "35"
                                                        << "TempShutdown 35";
        QTest::newRow("start program has no rule") << F::StartApp << "5.5"
                                                   << "5.5"
                                                   << "TempStartApp 5.5";
        // The minus, the letter and the second point are refused as they are typed: 1, 2, point, 5
        // and 0 remain. The accepted text keeps its trailing zero, in the field and in the log,
        // while the limit in effect is 12.5.
        QTest::newRow("minus and letters refused") << F::TempMin << "-1a2.5.0"
                                                   << "12.50"
                                                   << "LimiteTempMin 12.50";
    }

    void leavingAFieldAcceptsIt() {
        QFETCH(LimitField, field);
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        const QByteArray name = nameOf(field);
        f.form();
        f.type(name, typed);
        // Typing alone leaves the old limit in force; leaving the field applies the rule, rewrites
        // the text, sets the limit and logs it. The checks below cover those results one by one.
        f.leave(name);
        QCOMPARE(f.text(name), accepted);
        QCOMPARE(soglia(field), accepted.toDouble());
        QTEST(f.log().last(), "logLine");
    }

    // A message box or another window taking the focus does not leave it.
    void focusToAnotherWindowIsNoExit() {
        f.form();
        f.type("LimiteTempMin", QStringLiteral("40"));
        // 40 is above the maximum of 35, so a real exit would have rewritten it as 35. That the
        // field still holds 40 and the limit is still 10 shows that this focus reason was ignored.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(f.edit("LimiteTempMin"), &out);
        QCOMPARE(f.text("LimiteTempMin"), QStringLiteral("40"));
        QCOMPARE(f.form().SogliaTempMin(), 10);
    }

    // Enter presses "Salva Impostazioni" without leaving the field: the
    // limit saved is the limit in effect.
    void aLimitSavedWithEnterIsInEffect() {
        TAllarmeForm& form = f.form();
        form.show();
        f.type("LimiteTempMax", QStringLiteral("30"));
        QTest::keyClick(f.edit("LimiteTempMax"), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.SogliaTempMax(), 30);
        QCOMPARE(f.stored(QStringLiteral("Tmax")).toString(), QStringLiteral("30"));
        QVERIFY(f.logHasInOrder({"LimiteTempMax 30", "Saving setting (alarm)..."}));
        // One line, the one from loading: saving with Enter accepts the field being edited and
        // does not log this unchanged limit again.
        QCOMPARE(f.log().filter(QStringLiteral("LimiteTempMin")).size(), 1);
    }

    void raisingTheUpperLimitRaisesTheShutdown() {
        f.form();
        // No f.leave() here: the shutdown field follows while the upper limit is being typed, from
        // 50 up to 60, and its limit in effect moves along with it.
        f.type("LimiteTempMax", QStringLiteral("60"));
        QCOMPARE(f.text("EditTempShutdown"), QStringLiteral("60"));
        QCOMPARE(f.form().SogliaSpegnimento(), 60);
        // The link works upwards only. Emptying the upper limit neither lowers the shutdown again
        // nor raises a message.
        f.type("LimiteTempMax", QString());
        QCOMPARE(f.text("EditTempShutdown"), QStringLiteral("60"));
        QVERIFY(f.prompts.shown().isEmpty());
    }

    void pastedCommaBecomesAPoint() {
        f.form();
        QLineEdit* field = f.edit("LimiteTempMin");
        // Emptied first, so the field holds nothing but the pasted text.
        field->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("3,5"));
        field->paste();
        QCOMPARE(field->text(), QStringLiteral("3.5"));
        // Replacing the comma must not throw the cursor back: it stays behind the third character,
        // where a paste leaves it.
        QCOMPARE(field->cursorPosition(), 3);
        f.leave("LimiteTempMin");
        QCOMPARE(f.form().SogliaTempMin(), 3.5);
    }

    void unitChangeConvertsTheTemperatureFields() {
        TAllarmeForm& form = f.form();
        form.cambioUnitaTemperatura(true, QStringLiteral(" Limite di Temperatura tollerato "));
        // Fahrenheit is Celsius x 9 / 5 + 32: 10 gives 50, 35 gives 95 and 50 gives 122. All four
        // temperature fields are converted, and the limits in effect with them, without any field
        // being left.
        QCOMPARE(QStringList({f.text("LimiteTempMin"), f.text("LimiteTempMax"),
                              f.text("EditTempShutdown"), f.text("EditTempStartApp")}),
                 QStringList({"50", "95", "122", "122"}));
        QCOMPARE(QList<double>({form.SogliaTempMin(), form.SogliaTempMax(),
                                form.SogliaSpegnimento(), form.SogliaAvvioProgramma()}),
                 QList<double>({50, 95, 122, 122}));
        // Humidity has no temperature unit, so its limit must stay untouched.
        QCOMPARE(f.text("LimiteRHMax"), QStringLiteral("100"));
        QCOMPARE(f.find<QGroupBox>("GroupBox1")->title(),
                 QStringLiteral(" Limite di Temperatura tollerato (°F)  "));
        QVERIFY(f.logHasInOrder(
            {"LimiteTempMin 50", "LimiteTempMax 95", "TempShutdown 122", "TempStartApp 122"}));

        // Going back, (122 - 32) x 5 / 9 = 50. The texts must return to exactly the first values,
        // so a round trip leaves no rounding remainder in the fields.
        form.cambioUnitaTemperatura(false, QStringLiteral(" Limite di Temperatura tollerato "));
        QCOMPARE(QStringList({f.text("LimiteTempMin"), f.text("LimiteTempMax"),
                              f.text("EditTempShutdown"), f.text("EditTempStartApp")}),
                 QStringList({"10", "35", "50", "50"}));
        QCOMPARE(form.SogliaSpegnimento(), 50);
        QCOMPARE(f.find<QGroupBox>("GroupBox1")->title(),
                 QStringLiteral(" Limite di Temperatura tollerato (°C) "));
    }

    // ---- Switches and their mirrors ----

    void emailAlarmNeedsARecipient() {
        f.form().show();
        f.box("CheckAllarme")->click();
        // The click did switch the box on; the refusal switches it off again, shows the message
        // and opens the page with the recipient field. The main toggle ends up off as well.
        QVERIFY(!f.box("CheckAllarme")->isChecked());
        QCOMPARE(f.prompts.texts(), QStringList{Italian::NoValidEmail2});
        QCOMPARE(currentPage(), page("AdvOfficePage2"));
        QVERIFY(!f.CheckAllarmeEmail->isChecked());
        QCOMPARE(f.log().last(), QStringLiteral("CheckAllarmeEmail 0"));
    }

    void emailAlarmAndTheMainToggle() {
        f.form();
        giveRecipient();
        f.box("CheckAllarme")->click();
        QVERIFY(f.CheckAllarmeEmail->isChecked());
        // A switch that is on is written as -1 in the log but as 1 in the store, so the two can't
        // be compared directly.
        QCOMPARE(f.log().last(), QStringLiteral("CheckAllarmeEmail -1"));
        // The dialog's switch is stored with the group, not at once.
        QVERIFY(!f.stored(QStringLiteral("Allarme_email")).isValid());

        // In contrast to the dialog's box, a click on the main window's toggle is stored at once,
        // off and on alike.
        f.CheckAllarmeEmail->click();
        QVERIFY(!f.box("CheckAllarme")->isChecked());
        QCOMPARE(f.stored(QStringLiteral("Allarme_email")).toInt(), 0);
        f.CheckAllarmeEmail->click();
        QVERIFY(f.box("CheckAllarme")->isChecked());
        QCOMPARE(f.stored(QStringLiteral("Allarme_email")).toInt(), 1);
        QCOMPARE(f.log().last(), QStringLiteral("CheckAllarmeEmail -1"));
        QVERIFY(f.prompts.shown().isEmpty());

        // While settings are being read, a click on the toggle must not be written back. This
        // click turns it off, yet the stored value stays 1.
        f.reading = true;
        f.CheckAllarmeEmail->click();
        QCOMPARE(f.stored(QStringLiteral("Allarme_email")).toInt(), 1);
    }

    void mainToggleWithoutRecipient() {
        f.form();
        f.CheckAllarmeEmail->click();
        QVERIFY(!f.CheckAllarmeEmail->isChecked());
        QVERIFY(!f.box("CheckAllarme")->isChecked());
        // The main window refuses with its own message text, not with the one the dialog uses in
        // emailAlarmNeedsARecipient. The refusal is also stored, as 0.
        QCOMPARE(f.prompts.texts(), QStringList{f.mainNoValidEmail2});
        QCOMPARE(f.stored(QStringLiteral("Allarme_email")).toInt(), 0);
        QCOMPARE(f.log().last(), QStringLiteral("CheckAllarmeEmail 0"));
    }

    void leavingEmptyRecipientsDisablesTheAlarm_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("alarmOn");
        QTest::newRow("recipients, alarm on") << QByteArray("LblDest") << true;
        // Leaving the SMS number field runs the same check, and the check looks at the e-mail
        // recipients: this row also empties LblDest, not the SMS number.
        QTest::newRow("SMS number, alarm on") << QByteArray("edtDestSMS") << true;
        QTest::newRow("recipients, alarm off") << QByteArray("LblDest") << false;
    }

    void leavingEmptyRecipientsDisablesTheAlarm() {
        QFETCH(QByteArray, field);
        QFETCH(bool, alarmOn);
        f.form();
        giveRecipient();
        f.box("CheckAllarme")->setChecked(alarmOn);
        // With a recipient present, leaving the field must stay silent. This rules out a message
        // that comes regardless of the content.
        f.leave(field);
        QVERIFY(f.prompts.shown().isEmpty());
        f.edit("LblDest")->clear();
        f.leave(field);
        QVERIFY(!f.box("CheckAllarme")->isChecked());
        QVERIFY(!f.CheckAllarmeEmail->isChecked());
        // The message appears once per exit, even in the row where the alarm was already off.
        QCOMPARE(f.prompts.texts(), QStringList{Italian::AlarmDisabled});
    }

    void popUpMirrors() {
        f.form();
        // Both start checked, so the first click takes them off from the dialog's side and the
        // next one puts them back on from the main window's side.
        f.box("chkPopUp")->click();
        QVERIFY(!f.MostraPopUp->isChecked());
        f.MostraPopUp->click();
        QVERIFY(f.box("chkPopUp")->isChecked());
        // The main window stores its own toggle; the dialog stores with its group.
        QVERIFY(!f.stored(QStringLiteral("popup")).isValid());
    }

    void shutdownAsksFirst_data() {
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<bool>("on");
        QTest::newRow("yes") << Prompts::Answer::Yes << true;
        QTest::newRow("no") << Prompts::Answer::No << false;
    }

    void shutdownAsksFirst() {
        QFETCH(Prompts::Answer, answer);
        QFETCH(bool, on);
        f.form();
        // The answer has to be laid ready before the click, because the question is asked and
        // answered while the click is being handled.
        f.prompts.setNextAnswer(answer);
        f.box("ChkShutDown")->click();
        // Refusing takes the check mark away again, so the box shows the decision and not the
        // click.
        QCOMPARE(f.box("ChkShutDown")->isChecked(), on);
        QCOMPARE(f.prompts.shown().size(), 1);
        QCOMPARE(f.prompts.shown().first().icon, Prompts::Icon::Question);
        QCOMPARE(f.prompts.shown().first().text, Italian::WarningTurnOff);
        QCOMPARE(f.log().last(),
                 on ? QStringLiteral("Auto ShutDown -1") : QStringLiteral("Auto ShutDown 0"));
    }

    // The start-program switch runs the same action: with the shutdown on,
    // it asks again.
    void startProgramSwitchAsksAboutTheShutdown() {
        f.form();
        f.box("ChkStartProgr")->click();
        QVERIFY(f.prompts.shown().isEmpty());
        // No question was asked as the shutdown is off, but this line shows that the shared action
        // ran.
        QCOMPARE(f.log().last(), QStringLiteral("Auto ShutDown 0"));
        f.prompts.setNextAnswer(Prompts::Answer::Yes);
        f.box("ChkShutDown")->click();
        f.prompts.setNextAnswer(Prompts::Answer::No);
        f.box("ChkStartProgr")->click();
        QCOMPARE(f.prompts.shown().size(), 2);
        // The No turns the shutdown off. The program box is off for another reason: this was its
        // second click, which unchecks it.
        QVERIFY(!f.box("ChkShutDown")->isChecked());
        QVERIFY(!f.box("ChkStartProgr")->isChecked());
    }

    // ---- Regular e-mail ----

    void regularEmailNeedsARecipient() {
        f.form();
        // Counted before the click so that the check below can show that a refused switch writes
        // nothing to the log.
        const qsizetype logLines = f.log().size();
        f.box("chkEmailFunzionamRegolare")->click();
        QVERIFY(!f.box("chkEmailFunzionamRegolare")->isChecked());
        QCOMPARE(f.prompts.texts(), QStringList{Italian::NoValidEmail2});
        QCOMPARE(currentPage(), page("AdvOfficePage2"));
        QCOMPARE(f.log().size(), logLines);
        QCOMPARE(f.timerRuns, QList<bool>{false});
    }

    void regularEmailSwitch() {
        f.form();
        giveRecipient();
        // Drops whatever creation has scheduled, so the list below holds only the effect of the
        // click.
        f.schedules.clear();
        f.box("chkEmailFunzionamRegolare")->click();
        // Pairs of schedule kind and list text: kind 0 repeats after a number of hours, here 24.
        // Switching on sets the schedule and also starts the timer.
        QCOMPARE(f.schedules, (QList<QPair<int, QString>>{{0, "24"}}));
        QCOMPARE(f.timerRuns.last(), true);
        QVERIFY(f.logHasInOrder(
            {"EmailFunzionamRegolare Timer=24", "EmailFunzionamRegolare -1 Tipo=0 Timer=24"}));
        f.box("chkEmailFunzionamRegolare")->click();
        QCOMPARE(f.timerRuns.last(), false);
        QCOMPARE(f.log().last(), QStringLiteral("EmailFunzionamRegolare 0 Tipo=0 Timer=24"));
    }

    void scheduleKinds() {
        f.form();
        QComboBox* kind = f.list("AdvOfSel_htipo_emailok");
        QComboBox* hours = f.list("AdvOfSel_h_emailok");
        f.schedules.clear();
        // Kind 1 sends at a time of day. The hours list is refilled with 0:00 to 23:00, its last
        // entry is selected and that time is scheduled; Label23 belongs to the other kind and is
        // hidden.
        kind->setCurrentIndex(1);
        QStringList fixedHours;
        for (int h = 0; h < 24; ++h)
            fixedHours.append(QStringLiteral("%1:00").arg(h));
        QCOMPARE(items(hours), fixedHours);
        QCOMPARE(hours->currentText(), QStringLiteral("23:00"));
        QVERIFY(f.find<QLabel>("Label23")->isHidden());
        QCOMPARE(f.schedules, (QList<QPair<int, QString>>{{1, "23:00"}}));
        QVERIFY(f.logHasInOrder(
            {"EmailFunzionamRegolare Timer=23:00", "EmailFunzionamRegolare Tipo=1"}));
        hours->clearEditText();
        QTest::keyClicks(hours->lineEdit(), QStringLiteral("8:30"));
        QCOMPARE(hours->currentText(), QStringLiteral("8:30"));
        // Half-typed times are not scheduled; the finished one is.
        QCOMPARE(f.schedules.size(), 1);
        // Sent straight to the line edit to mark the end of typing, whatever window has the focus.
        // The time is then scheduled as typed, although 8:30 is not in the list.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(hours->lineEdit(), &out);
        QCOMPARE(f.schedules.last(), (QPair<int, QString>{1, "8:30"}));
        QCOMPARE(f.log().last(), QStringLiteral("EmailFunzionamRegolare Timer=8:30"));
        // Picking from the list is complete in itself and needs no exit from the field: index 8 is
        // 8:00.
        hours->setCurrentIndex(8);
        QCOMPARE(f.schedules.last(), (QPair<int, QString>{1, "8:00"}));

        kind->setCurrentIndex(0);
        QCOMPARE(items(hours).first(), QStringLiteral("1"));
        QCOMPARE(items(hours).last(), QStringLiteral("24"));
        QCOMPARE(hours->currentText(), QStringLiteral("24"));
        QVERIFY(!f.find<QLabel>("Label23")->isHidden());
        // For a number of hours the colon has no meaning and is refused, so the same keys that
        // gave 8:30 above now give 830.
        hours->clearEditText();
        QTest::keyClicks(hours->lineEdit(), QStringLiteral("8:30"));
        QCOMPARE(hours->currentText(), QStringLiteral("830"));
    }

    // ---- Program start ----

    void startProgramSplitsTheCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QStringList>>("started");

        // In the expected lists the first entry is the program and the rest are its arguments, one
        // entry apiece.
        QTest::newRow("program and arguments")
            << "/opt/tool --level 3" << QList<QStringList>{{"/opt/tool", "--level", "3"}};
        // Quotes keep blanks inside one entry and are themselves removed.
        QTest::newRow("quoted blanks")
            << "\"/opt/my tool/run\" \"a b\"" << QList<QStringList>{{"/opt/my tool/run", "a b"}};
        // The semicolon has no special meaning: it stays attached to its word, and what follows is
        // passed to the first program as plain arguments.
        QTest::newRow("no shell in between")
            << "/bin/echo hi; rm -rf x"
            << QList<QStringList>{{"/bin/echo", "hi;", "rm", "-rf", "x"}};
        QTest::newRow("nothing to start") << "" << QList<QStringList>{};
    }

    void startProgramSplitsTheCommand() {
        QFETCH(QString, command);
        f.form();
        f.edit("EditStartProgr")->setText(command);
        f.find<QToolButton>("BtnStartProgr")->click();
        QTEST(f.shell.started, "started");
        // The log takes the command as typed, before splitting, and does so for an empty command
        // too, where nothing is started.
        QCOMPARE(f.log().last(), QStringLiteral("Open app ") + command);
        QVERIFY(f.prompts.shown().isEmpty());
    }

    // ---- SMS page ----

    void smsTextLosesItsAccents() {
        f.lettura.Umidita = 45.5;
        f.form();
        // The accented letter is replaced by a plain a and an apostrophe, so 14 typed characters
        // become 15. The cursor has to move along with the longer text, or the characters typed
        // next would land in the wrong place.
        QPlainTextEdit* memo = f.find<QPlainTextEdit>("TestoSMS");
        memo->clear();
        // Typed key by key, the accented letter among them.
        for (const QChar typed : QStringLiteral("Umidità: $RH$%"))
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(typed),
                                Qt::NoModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Umidita': $RH$%"));
        QCOMPARE(memo->textCursor().position(), memo->toPlainText().size());
        QCOMPARE(f.find<QLabel>("lblNumChar")->text(), QStringLiteral("15 caratteri"));
    }

    void smsTextTakesAtMost160() {
        f.form();
        QPlainTextEdit* memo = f.find<QPlainTextEdit>("TestoSMS");
        memo->clear();
        QTest::keyClicks(memo, QString(170, QLatin1Char('x')));
        // The last ten of the 170 characters are refused and the first 160 are kept.
        QCOMPARE(memo->toPlainText().size(), 160);
        memo->setPlainText(QString(159, QLatin1Char('x')));
        // setPlainText leaves the cursor at the start, and the paste below is expected at the end.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        // There is still room for one character, so the length limit is not the reason: a line
        // break is refused as such.
        QCOMPARE(memo->toPlainText().size(), 159);
        QGuiApplication::clipboard()->setText(QStringLiteral("yyy"));
        memo->paste();
        // A paste that is too long is cut, not rejected: 159 + 1 reaches 160, so one y goes in and
        // two are dropped.
        QCOMPARE(memo->toPlainText(), QString(159, QLatin1Char('x')) + QLatin1Char('y'));
    }

    void smsPageForTheSender() {
        TAllarmeForm& form = f.form();
        const SmsPageWidgets& sms = form.smsPage();
        // Compared as pointers: whoever gets this struct must read and write the dialog's own
        // fields, not copies of them.
        QCOMPARE(sms.lblUserSMS, f.edit("lblUserSMS"));
        QCOMPARE(sms.lblPasswordSMS, f.edit("lblPasswordSMS"));
        QCOMPARE(sms.edtDestSMS, f.edit("edtDestSMS"));
        QCOMPARE(sms.edtMittenteSMS, f.edit("edtMittenteSMS"));
        QCOMPARE(sms.TestoSMS, f.find<QPlainTextEdit>("TestoSMS"));
        QCOMPARE(sms.WebBrowser1, f.find<QTextBrowser>("WebBrowser1"));
        QCOMPARE(form.strings().sNoValidPassword,
                 QStringLiteral("Inserire nome utente e password"));
        f.find<QPushButton>("InviaSMS")->click();
        f.find<QPushButton>("btnCreditoSMS")->click();
        // One click on a button reaches the host exactly once; a handler connected twice would
        // count 2.
        QCOMPARE(f.smsClicks, 1);
        QCOMPARE(f.creditClicks, 1);
    }

    void smsFieldFilters() {
        f.form();
        f.type("edtDestSMS", QStringLiteral("+39 333-12a"));
        // Digits alone survive: plus, blank, hyphen and letter are dropped.
        QCOMPARE(f.text("edtDestSMS"), QStringLiteral("3933312"));
        f.type("edtMittenteSMS", QStringLiteral("Allarme Magazzino Nord"));
        // Letters and blanks are allowed here, but the sender is cut after 15 characters: 7 + 1 +
        // 7.
        QCOMPARE(f.text("edtMittenteSMS"), QStringLiteral("Allarme Magazzi"));
    }

    // ---- E-mail ----

    void preparedEmail() {
        f.lettura.Temperatura = 23.45;
        f.lettura.Umidita = 45.5;
        f.form();
        f.edit("LblDest")->setText(QStringLiteral("a@example.org; b@example.org"));
        f.edit("LblSMTP")->setText(QStringLiteral("127.0.0.1"));
        f.edit("LblPorta")->setText(QStringLiteral("2525"));
        f.edit("Lblusername")->setText(QStringLiteral("user"));
        f.edit("Lblpassword")->setText(QStringLiteral("secret"));
        f.edit("LblFrom")->setText(QStringLiteral("monitor@example.org"));
        // Placeholders and a line break together: the values are filled in when the e-mail is
        // prepared, and the line break has to survive.
        f.find<QPlainTextEdit>("TestoEmail")->setPlainText(QStringLiteral("T=$temp$\nD=$data$"));
        f.list("cmbSSL")->setCurrentIndex(2);
        const auto email = f.form().PreparaEmail();
        // The result can be empty, as the next test shows, so it is checked before it is
        // dereferenced.
        QVERIFY(email);
        QCOMPARE(email->Destinatari, QStringLiteral("a@example.org; b@example.org"));
        QCOMPARE(email->ServerSMTP, QStringLiteral("127.0.0.1"));
        QCOMPARE(email->Porta, 2525);
        QCOMPARE(email->Utente, QStringLiteral("user"));
        QCOMPARE(email->Password, QStringLiteral("secret"));
        QCOMPARE(email->Mittente, QStringLiteral("monitor@example.org"));
        // The subject was not set above, so this is the default text; authItem below is likewise
        // the preselected entry.
        QCOMPARE(email->Oggetto, QStringLiteral("Allarme Temperatura/Umidità"));
        QCOMPARE(email->Testo, QStringLiteral("T=23.45\nD=14/03/26 13:48:20"));
        QCOMPARE(email->sslItem, 2);
        QCOMPARE(email->authItem, 1);
    }

    void portThatIsNoNumberStopsTheSave() {
        f.form();
        f.edit("LblPorta")->setText(QStringLiteral("2x5"));
        // The port is converted while the e-mail is prepared. Text that is no integer gives one
        // critical message and an empty result instead of a partly filled one.
        QVERIFY(!f.form().PreparaEmail());
        QCOMPARE(f.prompts.shown().size(), 1);
        QCOMPARE(f.prompts.shown().first().icon, Prompts::Icon::Critical);
        QCOMPARE(f.prompts.shown().first().text,
                 QStringLiteral("'2x5' is not a valid integer value"));

        f.form().show();
        // OK must fail before anything is written: the dialog stays open, no port is stored and
        // the log has no saving line. A port checked halfway through would leave the settings half
        // saved.
        f.find<QPushButton>("OK")->click();
        QVERIFY(f.form().isVisible());
        QVERIFY(!f.stored(QStringLiteral("porta")).isValid());
        QVERIFY(!f.log().contains(QStringLiteral("Saving setting (alarm)...")));
    }

    void testEmail_data() {
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("sends");

        QTest::newRow("no recipient")
            << ""
            << "127.0.0.1" << false << QStringList{Italian::NoValidEmail} << 0;
        // A recipient without @ gets the same message as an empty one.
        QTest::newRow("recipient without @")
            << "alarm"
            << "127.0.0.1" << false << QStringList{Italian::NoValidEmail} << 0;
        QTest::newRow("no server") << "a@example.org"
                                   << "" << false << QStringList{Italian::NoValidServer} << 0;
        // The one row that sends: recipient and server are filled in and no send is running.
        QTest::newRow("sent") << "a@example.org"
                              << "127.0.0.1" << false << QStringList{} << 1;
        // The input is valid, but a send is already running, so the click starts no second one and
        // shows no message.
        QTest::newRow("a send in progress") << "a@example.org"
                                            << "127.0.0.1" << true << QStringList{} << 0;
    }

    void testEmail() {
        QFETCH(QString, recipients);
        QFETCH(QString, server);
        QFETCH(bool, sending);
        f.form().show();
        // Green beforehand, so that grey afterwards shows that the button resets the light, also
        // in the rows where the test is refused.
        f.form().setEmailLight(EmailLight::Green);
        f.edit("LblDest")->setText(recipients);
        f.edit("LblSMTP")->setText(server);
        f.sending = sending;
        f.find<QPushButton>("InviaEmail")->click();
        QTEST(f.prompts.texts(), "messages");
        QTEST(f.sends, "sends");
        QCOMPARE(f.form().emailLight(), EmailLight::Grey);
        QCOMPARE(f.log().last(), QStringLiteral("TestEmail"));
    }

    void emailStatus() {
        TAllarmeForm& form = f.form();
        auto* memo = f.find<QPlainTextEdit>("StatusMemo");
        QVERIFY(memo->isReadOnly());
        form.appendEmailStatus(QStringLiteral("Connecting"));
        form.appendEmailStatus(QStringLiteral("Connected"));
        // Appended texts are put on lines of their own, with no blank line before the first or
        // after the last.
        QCOMPARE(memo->toPlainText(), QStringLiteral("Connecting\nConnected"));
        form.clearEmailStatus();
        QVERIFY(memo->toPlainText().isEmpty());
        form.setEmailLight(EmailLight::Red);
        QCOMPARE(f.find<RoundLed>("shStatoEmail")->color(), QColor(255, 0, 0));
        form.setEmailLight(EmailLight::Green);
        QCOMPARE(f.find<RoundLed>("shStatoEmail")->color(), QColor(0, 255, 0));
        QCOMPARE(form.emailLight(), EmailLight::Green);
    }

    // ---- What the evaluation reads ----

    void evaluationInputs() {
        TAllarmeForm& form = f.form();
        QVERIFY(!form.smsOn() && !form.startProgramOn() && !form.returnEmailOn() &&
                !form.shutdownOn());
        // setChecked emits toggled but not clicked, unlike the clicks in shutdownAsksFirst. No
        // answer is laid ready here, not even for the shutdown.
        f.box("chkSMS")->setChecked(true);
        f.box("ChkStartProgr")->setChecked(true);
        f.box("ChkEmailOK")->setChecked(true);
        f.box("ChkShutDown")->setChecked(true);
        QVERIFY(form.smsOn() && form.startProgramOn() && form.returnEmailOn() && form.shutdownOn());
        // Typed but not left: limitText() already gives 80 while the limit in effect is still 100.
        // Code that needs the accepted value must use the Soglia getters.
        f.type("LimiteRHMax", QStringLiteral("80"));
        QCOMPARE(form.limitText(LimitField::RHMax), QStringLiteral("80"));
        QCOMPARE(form.SogliaRHMax(), 100);
        f.lettura.Temperatura = -3.5;
        // Upper-case $TEMP$ is filled in just like the lower-case $temp$ in preparedEmail, and a
        // negative reading keeps its sign.
        QCOMPARE(form.withPlaceholders(QStringLiteral("$TEMP$ $data$")),
                 QStringLiteral("-3.5 14/03/26 13:48:20"));
    }

    // ---- Language ----

    void languageSwitchReloadsTheStoredValues() {
        f.seed(QStringLiteral("oggetto"), QStringLiteral("Allarme cella 3"));
        f.seed(QStringLiteral("Tmin"), QStringLiteral("12"));
        TAllarmeForm& form = f.form();
        // Two unsaved edits, a free text and an accepted limit. The language switch reads the
        // settings again, so both are lost in favour of the stored values.
        f.edit("LblOggetto")->setText(QStringLiteral("never stored"));
        f.type("LimiteTempMin", QStringLiteral("20"));
        f.leave("LimiteTempMin");
        QCOMPARE(form.SogliaTempMin(), 20);

        f.lingua.setActiveLanguage(Language::English);
        QCOMPARE(form.windowTitle(), QStringLiteral("Alarm Settings"));
        QCOMPARE(f.box("CheckAllarme")->text(), QStringLiteral("Enable email Alarm"));
        QCOMPARE(f.find<QTabWidget>("AdvOfficePager1")->tabText(1),
                 QStringLiteral("eMail Settings"));
        QCOMPARE(items(f.list("AdvOfSel_htipo_emailok")), QStringList({"every", "at"}));
        QCOMPARE(f.text("LblOggetto"), QStringLiteral("Allarme cella 3"));
        QCOMPARE(f.text("LimiteTempMin"), QStringLiteral("12"));
        // Not only the text returns to 12: the limit in effect goes back from 20 as well, so field
        // and evaluation agree after the switch.
        QCOMPARE(form.SogliaTempMin(), 12);
        QCOMPARE(f.find<QGroupBox>("GroupBox1")->title(),
                 QStringLiteral("  Tolerated Temperature limits (°C) "));
        // Only the unit word matters here, so the number is left out of the comparison.
        QVERIFY(f.find<QLabel>("lblNumChar")->text().endsWith(QStringLiteral(" chars")));
        // There is no recipient, so the click is refused; the refusal shows that messages follow
        // the new language as well as captions.
        f.box("CheckAllarme")->click();
        QCOMPARE(f.prompts.texts(),
                 QStringList{
                     QStringLiteral("Insert a valid email address before enabling the function")});
    }

    void createdAfterASwitchStartsInThatLanguage() {
        // Switched before the dialog exists: it has to fetch the active language at creation,
        // because it was not there to be told of the change.
        f.lingua.setActiveLanguage(Language::Spanish);
        f.form();
        QCOMPARE(f.find<QPushButton>("OK")->text(), QStringLiteral("Guardar Ajustes"));
        QCOMPARE(f.find<QLabel>("lblNumChar")->text(), QStringLiteral("134 caracteres"));
        QCOMPARE(f.form().strings().sNoValidNumber,
                 QStringLiteral("Introducir un numero de telefono valido (con el formato "
                                "39YYYXXXXXXX)"));
    }
};

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in a source file, so its generated moc code has to be included below, after the class.
QTEST_MAIN(TestTAllarmeForm)
#include "tst_TAllarmeForm.moc"

/*
 * Drives the alarm dialog against an INI settings file and checks both what is stored and what the
 * controls show afterwards. A test seeds stored values first where it needs them and then calls
 * f.form(), whose creation reads them; seeding after that would come too late for the controls.
 * The save tests fill the form with changeEverything, press the button through clickSave, and then
 * look at single stored values or call f.restart() to see them come back in a new dialog. One
 * fixture serves the whole class, so f.reset() before a test and cleanup after it keep the tests
 * apart.
 */
#include "AlarmDialogFixture.h"
#include "common/settings/MonitorValues.h"
#include "monitor/alarms/dialog/AlarmDialogBuilder.h"
#include "monitor/alarms/dialog/AlarmSettingsGroup.h"

#include <QPlainTextEdit>

namespace {

// The password texts differ from each other and from the other values typed here, so a hit in the
// byte search of cleanup points to a password. They are plain ASCII, which has the same bytes in
// UTF-8 and Latin-1.
const QString SmtpPassword = QStringLiteral("Smtp-Segreto-1");
const QString SmsPassword = QStringLiteral("Sms-Segreto-2");
// Seeded as an ordinary string, the form a password has before it is protected. The test using it
// must save before it ends, or cleanup would still find this text in the settings file.
const QString OldClearPassword = QStringLiteral("Vecchia-7!");

// Every value of the alarm group.
const QStringList GroupValues = {"popup",
                                 "Allarme_sms",
                                 "Allarme_email",
                                 "Allarme_email_OK",
                                 "Spegni_PC",
                                 "intervallo",
                                 "Start_prog",
                                 "programma",
                                 "EmailFunzionamRegolare",
                                 "tipo_emailOK",
                                 "intervallo_emailOK",
                                 "Tmin",
                                 "Tmax",
                                 "RHmin",
                                 "RHmax",
                                 "Tmax_shutdown",
                                 "Tmax_progr",
                                 "smtp",
                                 "porta",
                                 "user",
                                 "email",
                                 "from",
                                 "oggetto",
                                 "testo",
                                 "save_smtppass",
                                 "smtppass",
                                 "email_ssl",
                                 "email_auth",
                                 "sms_user",
                                 "sms_from",
                                 "sms_to",
                                 "sms_testo",
                                 "save_smspass",
                                 "sms_pass",
                                 "silent_sensor_alarm"};

} // namespace

// Qt Test calls init before and cleanup after each plain test and each data row, so rows do not
// see each other's stored values. The fixture itself lives as long as the test object.
class TestAlarmDialogSettings : public QObject {
    Q_OBJECT

    AlarmDialogFixture f;

    // Looks the control up anew on each call, so no pointer to a memo is kept across f.restart().
    QPlainTextEdit* memo(const char* name) { return f.find<QPlainTextEdit>(name); }

    // The user changes every control from its default.
    void changeEverything() {
        // The recipients go in before CheckAllarme is ticked: an e-mail alarm switched on without
        // a recipient falls back to off with a message, as recipientsAreReadBeforeTheSwitch shows
        // for stored values.
        f.edit("LblDest")->setText(QStringLiteral("a@example.org, b@example.org"));
        // The pop-up box starts checked, so one click turns it off and "0" is stored. Unlike
        // setChecked, click() also emits the clicked signal, as a user's click does.
        f.box("chkPopUp")->click();
        f.box("chkSMS")->setChecked(true);
        f.box("ChkSensoreSilenzioso")->setChecked(true);
        f.box("CheckAllarme")->setChecked(true);
        f.box("ChkEmailOK")->setChecked(true);
        f.box("ChkShutDown")->setChecked(true);
        f.edit("IntervalloAllarme")->setText(QStringLiteral("90"));
        f.box("ChkStartProgr")->setChecked(true);
        f.edit("EditStartProgr")->setText(QStringLiteral("/opt/avviso --forte"));
        f.box("chkEmailFunzionamRegolare")->setChecked(true);
        // The kind is chosen before the hours. Under kind 1 entry 8 reads "8:00", while kind 0
        // goes with plain numbers such as "12" in storedSchedule.
        f.list("AdvOfSel_htipo_emailok")->setCurrentIndex(1);
        f.list("AdvOfSel_h_emailok")->setCurrentIndex(8);
        // These limits already obey the ordering rules (5 below 30.5, 10 below 90, shutdown 45
        // above 30.5), so they are expected back unchanged. The shutdown limit is typed after the
        // upper one because a rising upper limit can pull it up.
        f.edit("LimiteTempMin")->setText(QStringLiteral("5"));
        f.edit("LimiteTempMax")->setText(QStringLiteral("30.5"));
        f.edit("LimiteRHMin")->setText(QStringLiteral("10"));
        f.edit("LimiteRHMax")->setText(QStringLiteral("90"));
        f.edit("EditTempShutdown")->setText(QStringLiteral("45"));
        f.edit("EditTempStartApp")->setText(QStringLiteral("40"));
        f.edit("LblSMTP")->setText(QStringLiteral("127.0.0.1"));
        f.edit("LblPorta")->setText(QStringLiteral("2525"));
        f.edit("Lblusername")->setText(QStringLiteral("mailer"));
        f.edit("LblFrom")->setText(QStringLiteral("monitor@example.org"));
        f.edit("LblOggetto")->setText(QStringLiteral("Cella 3"));
        // The line break is deliberate: a memo holds it as \n, the store as \r\n, and the tests
        // check both sides.
        memo("TestoEmail")->setPlainText(QStringLiteral("Riga 1\nT=$temp$"));
        f.box("chkSavePassword")->setChecked(true);
        // The SMTP and SMS passwords are different, so a mix-up of smtppass and sms_pass would
        // show when they are read back.
        f.edit("Lblpassword")->setText(SmtpPassword);
        f.list("cmbSSL")->setCurrentIndex(2);
        f.list("cmbAuth")->setCurrentIndex(0);
        f.edit("lblUserSMS")->setText(QStringLiteral("smsuser"));
        f.edit("edtMittenteSMS")->setText(QStringLiteral("Magazzino"));
        f.edit("edtDestSMS")->setText(QStringLiteral("393331234567"));
        memo("TestoSMS")->setPlainText(QStringLiteral("SMS $temp$\nfine"));
        f.box("chkSavePasswordSMS")->setChecked(true);
        f.edit("lblPasswordSMS")->setText(SmsPassword);
    }

    void clickSave() {
        // The dialog is shown first because a dialog that was never shown is invisible anyway, and
        // the check after the click would prove nothing.
        f.form().show();
        f.find<QPushButton>("OK")->click();
        // A dialog still open means the save did not go through. QVERIFY leaves only this helper
        // when it fails; the calling test runs on, with the failure recorded.
        QVERIFY(!f.form().isVisible());
    }

private slots:
    void initTestCase() { f.initLog(); }
    void init() { f.reset(); }

    void cleanup() {
        // With the dialog destroyed before the search, the check also covers whatever is written
        // while it goes away.
        f.dialog.reset();
        // Neither the settings file nor the log may ever show a password.
        for (const QString& secret : {SmtpPassword, SmsPassword, OldClearPassword}) {
            // This compares raw bytes, so it finds a password only in clear form; the protected
            // form does not match. It runs after a failed test as well.
            QVERIFY(!f.fileBytes(f.store.filePath()).contains(secret.toUtf8()));
            QVERIFY(!f.fileBytes(LogFilePath()).contains(secret.toUtf8()));
        }
    }

    // A value a page declares but an order leaves out would never be read or
    // written; one in an order that no page declares would be skipped. The
    // group holds the table's alarm values and the pop-up switch it shares.
    void theGroupHoldsTheTablesAlarmValues() {
        // Declared before the group, the dialog is destroyed after it and so outlives the group
        // built on its controls. No store is involved here, only the lists of names.
        QDialog dialog;
        const AlarmSettingsGroup group(BuildAlarmDialog(&dialog));
        // The pop-up value is added by hand because the loop takes only rows of the AlarmDialog
        // group. If it were in that group too, it would appear twice and the last check would
        // fail.
        QStringList table{MonitorValues::Popup};
        for (const StoredValue& row : MonitorValues::All) {
            if (row.group == StoredValue::Group::AlarmDialog)
                table << row;
        }
        // Sorting removes the sequence but keeps repeats, so the read and write orders may differ
        // from each other, while a value left out or listed twice still fails.
        const auto sorted = [](const std::vector<StoredValue>& values) {
            QStringList names(values.begin(), values.end());
            names.sort();
            return names;
        };
        table.sort();
        QCOMPARE(sorted(group.values()), table);
        QCOMPARE(sorted(AlarmSettingsGroup::readOrder()), table);
        QCOMPARE(sorted(AlarmSettingsGroup::writeOrder()), table);
        // removeDuplicates changes the table and returns how many entries it took out, so it has
        // to come after the comparisons.
        QCOMPARE(table.removeDuplicates(), 0);
    }

    void savesTheWholeGroup() {
        f.form();
        changeEverything();
        clickSave();
        QVERIFY(f.logHasInOrder(
            {"Saving setting (alarm)...", "o Software\\Norvane\\Ventaro", "Setting saved"}));

        // The full key list is compared, so an extra key fails just like a missing one. Both lists
        // are sorted because the order of allKeys has nothing to do with the order of writing.
        QSettings file(f.store.filePath(), QSettings::IniFormat);
        QStringList keys = file.allKeys();
        keys.sort();
        QStringList expected = GroupValues;
        expected.sort();
        QCOMPARE(keys, expected);
        // Switches are stored as 1 or 0 and most lists as their index, but the hour list as its
        // text: entry 8 is stored as "8:00", not as 8.
        QCOMPARE(f.stored("popup").toString(), QStringLiteral("0"));
        QCOMPARE(f.stored("Allarme_email").toString(), QStringLiteral("1"));
        QCOMPARE(f.stored("silent_sensor_alarm").toString(), QStringLiteral("1"));
        QCOMPARE(f.stored("tipo_emailOK").toString(), QStringLiteral("1"));
        QCOMPARE(f.stored("intervallo_emailOK").toString(), QStringLiteral("8:00"));
        QCOMPARE(f.stored("intervallo").toString(), QStringLiteral("90"));
        QCOMPARE(f.stored("Tmax").toString(), QStringLiteral("30.5"));
        QCOMPARE(f.stored("email_ssl").toString(), QStringLiteral("2"));
        QCOMPARE(f.stored("email_auth").toString(), QStringLiteral("0"));
        QCOMPARE(f.stored("testo").toString(), QStringLiteral("Riga 1\r\nT=$temp$"));
        QCOMPARE(f.stored("sms_testo").toString(), QStringLiteral("SMS $temp$\r\nfine"));
        // The INI format keeps byte arrays apart from strings. The type therefore tells a
        // protected password from a clear one, which would come back as a QString.
        QCOMPARE(f.stored("smtppass").typeId(), QMetaType::QByteArray);
        QCOMPARE(f.stored("sms_pass").typeId(), QMetaType::QByteArray);
    }

    void readsBackWhatWasSaved() {
        f.form();
        changeEverything();
        clickSave();
        // The values must now travel through the store, as the first dialog's controls are no
        // longer the ones examined. For the two passwords this also proves that the protected
        // bytes can be turned back into the text typed.
        f.restart();

        QVERIFY(!f.box("chkPopUp")->isChecked());
        QVERIFY(f.box("chkSMS")->isChecked());
        QVERIFY(f.box("ChkSensoreSilenzioso")->isChecked());
        QVERIFY(f.box("CheckAllarme")->isChecked());
        // changeEverything never touches CheckAllarmeEmail; it has to follow CheckAllarme by
        // itself.
        QVERIFY(f.CheckAllarmeEmail->isChecked());
        QVERIFY(f.box("ChkEmailOK")->isChecked());
        QVERIFY(f.box("ChkShutDown")->isChecked());
        QCOMPARE(f.text("IntervalloAllarme"), QStringLiteral("90"));
        // The text in the field is not enough: the interval must also reach the code that waits,
        // here as 90 seconds.
        QCOMPARE(f.waitSeconds, 90);
        QVERIFY(f.box("ChkStartProgr")->isChecked());
        QCOMPARE(f.text("EditStartProgr"), QStringLiteral("/opt/avviso --forte"));
        QVERIFY(f.box("chkEmailFunzionamRegolare")->isChecked());
        QCOMPARE(f.list("AdvOfSel_htipo_emailok")->currentIndex(), 1);
        QCOMPARE(f.list("AdvOfSel_h_emailok")->currentText(), QStringLiteral("8:00"));
        // Only the last notification counts here, since it is the state that remains once the
        // reading is over.
        QCOMPARE(f.timerRuns.last(), true);
        QCOMPARE(f.schedules.last(), (QPair<int, QString>{1, "8:00"}));
        QCOMPARE(QStringList({f.text("LimiteTempMin"), f.text("LimiteTempMax"),
                              f.text("LimiteRHMin"), f.text("LimiteRHMax"),
                              f.text("EditTempShutdown"), f.text("EditTempStartApp")}),
                 QStringList({"5", "30.5", "10", "90", "45", "40"}));
        QCOMPARE(f.form().SogliaTempMax(), 30.5);
        QCOMPARE(f.text("LblSMTP"), QStringLiteral("127.0.0.1"));
        QCOMPARE(f.text("LblPorta"), QStringLiteral("2525"));
        QCOMPARE(f.text("Lblusername"), QStringLiteral("mailer"));
        QCOMPARE(f.text("LblDest"), QStringLiteral("a@example.org, b@example.org"));
        QCOMPARE(f.text("LblFrom"), QStringLiteral("monitor@example.org"));
        QCOMPARE(f.text("LblOggetto"), QStringLiteral("Cella 3"));
        QCOMPARE(memo("TestoEmail")->toPlainText(), QStringLiteral("Riga 1\nT=$temp$"));
        QVERIFY(f.box("chkSavePassword")->isChecked());
        QCOMPARE(f.text("Lblpassword"), SmtpPassword);
        QCOMPARE(f.list("cmbSSL")->currentIndex(), 2);
        QCOMPARE(f.list("cmbAuth")->currentIndex(), 0);
        QCOMPARE(f.text("lblUserSMS"), QStringLiteral("smsuser"));
        QCOMPARE(f.text("edtMittenteSMS"), QStringLiteral("Magazzino"));
        QCOMPARE(f.text("edtDestSMS"), QStringLiteral("393331234567"));
        QCOMPARE(memo("TestoSMS")->toPlainText(), QStringLiteral("SMS $temp$\nfine"));
        QVERIFY(f.box("chkSavePasswordSMS")->isChecked());
        QCOMPARE(f.text("lblPasswordSMS"), SmsPassword);
        // No message may appear while valid values are read. One about a missing recipient would
        // mean the switch was handled before the addresses.
        QVERIFY(f.prompts.shown().isEmpty());
    }

    void uncheckedSavePasswordRemovesIt_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("box");

        // Each row ties a stored password and its stored save switch to the matching field and box
        // on the form. Both rows use the same password text, since only one of the pair is seeded
        // at a time.
        QTest::newRow("SMTP") << "smtppass"
                              << "save_smtppass" << QByteArray("Lblpassword")
                              << QByteArray("chkSavePassword");
        QTest::newRow("SMS") << "sms_pass"
                             << "save_smspass" << QByteArray("lblPasswordSMS")
                             << QByteArray("chkSavePasswordSMS");
    }

    void uncheckedSavePasswordRemovesIt() {
        QFETCH(QString, value);
        QFETCH(QString, keep);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, box);
        f.seedProtected(value, SmtpPassword);
        f.seed(keep, 1);
        f.form();
        QCOMPARE(f.text(field), SmtpPassword);
        QVERIFY(f.box(box)->isChecked());
        f.box(box)->setChecked(false);
        clickSave();
        // An invalid QVariant means the key is gone; an empty text left behind would still be
        // valid. The switch, in contrast, stays in the store as 0, so the box is unchecked at the
        // next start too.
        QVERIFY(!f.stored(value).isValid());
        QCOMPARE(f.stored(keep).toInt(), 0);
        // The password typed stays in effect for this run.
        QCOMPARE(f.text(field), SmtpPassword);
    }

    // The password is read whatever its box says.
    void passwordReadWithTheBoxUnchecked() {
        f.seedProtected(QStringLiteral("smtppass"), SmtpPassword);
        // A save from this dialog would not leave this state, as it removes the password when the
        // box is unchecked. The switch governs saving only.
        f.seed(QStringLiteral("save_smtppass"), 0);
        f.form();
        QCOMPARE(f.text("Lblpassword"), SmtpPassword);
        QVERIFY(!f.box("chkSavePassword")->isChecked());
    }

    void clearTextPasswordIsProtectedAtTheNextSave() {
        // f.seed stores a plain string, where f.seedProtected would store the protected form. The
        // reader has to accept both.
        f.seed(QStringLiteral("smtppass"), OldClearPassword);
        f.seed(QStringLiteral("save_smtppass"), 1);
        f.form();
        QCOMPARE(f.text("Lblpassword"), OldClearPassword);
        // Nothing is edited before the save: writing the group is enough to replace the string
        // with protected bytes, and the restart proves they are readable.
        clickSave();
        QCOMPARE(f.stored(QStringLiteral("smtppass")).typeId(), QMetaType::QByteArray);
        f.restart();
        QCOMPARE(f.text("Lblpassword"), OldClearPassword);
    }

    void recipientsAreReadBeforeTheSwitch_data() {
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("with a recipient") << "alarm@example.org" << true << QStringList{};
        QTest::newRow("without") << "" << false << QStringList{Italian::NoValidEmail2};
    }

    // The order of the seeds does not matter, the order of reading does. If Allarme_email were
    // applied first, the address would not be in its field yet, and the first row would end with
    // the switch off and a message.
    void recipientsAreReadBeforeTheSwitch() {
        QFETCH(QString, recipients);
        QFETCH(bool, on);
        f.seed(QStringLiteral("email"), recipients);
        f.seed(QStringLiteral("Allarme_email"), 1);
        f.form();
        QCOMPARE(f.box("CheckAllarme")->isChecked(), on);
        QCOMPARE(f.CheckAllarmeEmail->isChecked(), on);
        QTEST(f.prompts.texts(), "messages");
    }

    void storedSchedule_data() {
        QTest::addColumn<int>("storedKind");
        QTest::addColumn<QString>("storedHours");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hoursLabel");

        QTest::newRow("daily at eight") << 1 << "8:00" << 1 << false;
        QTest::newRow("every twelve hours") << 0 << "12" << 0 << true;
        // A stored kind of 7 has no entry in the list, so it becomes 0. The hours "6" are kept and
        // the hours label is shown, as for a stored 0.
        QTest::newRow("unknown kind reads as every") << 7 << "6" << 0 << true;
    }

    void storedSchedule() {
        QFETCH(int, storedKind);
        QFETCH(QString, storedHours);
        QFETCH(int, kind);
        QFETCH(bool, hoursLabel);
        // A recipient is seeded so that the lack of one cannot interfere with the switch under
        // test.
        f.seed(QStringLiteral("email"), QStringLiteral("alarm@example.org"));
        f.seed(QStringLiteral("EmailFunzionamRegolare"), 1);
        f.seed(QStringLiteral("tipo_emailOK"), storedKind);
        f.seed(QStringLiteral("intervallo_emailOK"), storedHours);
        f.form();
        QCOMPARE(f.list("AdvOfSel_htipo_emailok")->currentIndex(), kind);
        QCOMPARE(f.list("AdvOfSel_h_emailok")->currentText(), storedHours);
        // The form is not shown here, so isVisible would be false for its labels in any case.
        // isHidden tells whether the label itself was hidden.
        QCOMPARE(!f.find<QLabel>("Label23")->isHidden(), hoursLabel);
        // The whole list is compared: reading kind, hours and switch one after another must start
        // the timer exactly once.
        QCOMPARE(f.timerRuns, QList<bool>{true});
        QCOMPARE(f.schedules.last(), (QPair<int, QString>{kind, storedHours}));
        // The log prints the switch as -1 although it is stored as 1. Tipo is the kind after
        // correction, so the row with 7 expects Tipo=0.
        QCOMPARE(f.log().last(), QStringLiteral("EmailFunzionamRegolare -1 Tipo=%1 Timer=%2")
                                     .arg(kind)
                                     .arg(storedHours));
    }

    // Stored values run the change actions of their fields.
    void readRunsTheFieldsActions() {
        f.seed(QStringLiteral("Tmin"), QStringLiteral("3,5"));
        // Tmax_shutdown is not seeded. Its field shows 60 only because reading Tmax runs the
        // change action that lifts the shutdown limit to the upper one.
        f.seed(QStringLiteral("Tmax"), QStringLiteral("60"));
        f.seed(QStringLiteral("sms_testo"), QStringLiteral("Umidità: $RH$%\r\nfine"));
        f.lettura.Umidita = 45.5;
        f.form();
        QCOMPARE(f.text("LimiteTempMin"), QStringLiteral("3.5"));
        QCOMPARE(f.text("EditTempShutdown"), QStringLiteral("60"));
        QCOMPARE(f.form().SogliaSpegnimento(), 60);
        QCOMPARE(memo("TestoSMS")->toPlainText(), QStringLiteral("Umidita': $RH$%\nfine"));
        // The creation shows the template as the memo holds it.
        QCOMPARE(f.find<QLabel>("lblNumChar")->text(), QStringLiteral("21 caratteri"));
    }

    // A value of another type is left out; the read goes on.
    void valueOfAnotherTypeIsSkipped() {
        f.seed(QStringLiteral("email_ssl"), QStringLiteral("abc"));
        f.seed(QStringLiteral("Spegni_PC"), QByteArray("\x01", 1));
        // Unlike the two values above, 9 has the right type and is applied. It lies outside the
        // list, so the combo box ends with no selection, index -1.
        f.seed(QStringLiteral("email_auth"), 9);
        f.seed(QStringLiteral("Tmax_progr"), QStringLiteral("44"));
        f.form();
        QCOMPARE(f.list("cmbSSL")->currentIndex(), 0);
        QCOMPARE(f.list("cmbAuth")->currentIndex(), -1);
        QVERIFY(!f.box("ChkShutDown")->isChecked());
        QCOMPARE(f.form().SogliaAvvioProgramma(), 44);
        // Reading is announced once and ended once. The closing false matters most: the flag must
        // not stay set because some values were skipped.
        QCOMPARE(f.readingFlags, QList<bool>({true, false}));
        const auto email = f.form().PreparaEmail();
        // Checked before the result is dereferenced. The missing selection is passed on as -1 and
        // does not prevent the e-mail from being prepared.
        QVERIFY(email);
        QCOMPARE(email->authItem, -1);
    }
};

// Widgets need a full QApplication, which this macro creates. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAlarmDialogSettings)
#include "tst_AlarmDialogSettings.moc"

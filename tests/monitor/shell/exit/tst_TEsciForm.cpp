/*
 * Drives the exit dialog with clicks and keys and compares three things: the prompts it raised,
 * whether it confirmed the exit, and what stands in the settings file. Tests seed the file first,
 * then reach the dialog through form(), which builds it on first use and keeps it for the rest of
 * the test. runModal() plays one modal visit, so a test can leave and come back as a user would.
 * After each test cleanup() searches the settings file and the log for the two passwords.
 */
#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "monitor/shell/exit/TEsciForm.h"
#include "platform/PasswordHash.h"

#include "FakeClock.h"
#include "FakePrompts.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QString Password = QStringLiteral("Segreto-42!");
const QString OldClearPassword = QStringLiteral("Vecchia-7!");

const QString NoPassword =
    QStringLiteral("Password non impostata. Inserire una password per cambiare le preferenze.");
const QString WrongPasswordApp =
    QStringLiteral("Password errata. Inserire la password corretta per chiudere l'applicazione.");
const QString WrongPasswordPref =
    QStringLiteral("Password errata. Inserire la password corretta per cambiare le preferenze.");
const QString WrongPasswordReset =
    QStringLiteral("Password errata. Inserire la password corretta per resettare la password.");

// A file that cannot be opened reads as empty, so a test that expects no log or no settings needs
// no special case.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTEsciForm : public QObject {
    Q_OBJECT

    FakeClock clock_;
    SettingsStore store_;
    FakePrompts prompts_;
    GestioneLingua lingua_;
    std::unique_ptr<QWidget> mainWindow_;
    std::unique_ptr<TEsciForm> form_;
    // The dialog gets a callback that reads this field, not a copy of its value.
    bool anyIconOn_ = true;

    // Built late so that a test can seed the settings or set anyIconOn_ before the dialog exists.
    // Later calls return the same dialog, which is what lets a test show it twice.
    TEsciForm& form() {
        if (!form_) {
            form_ = std::make_unique<TEsciForm>(store_, prompts_, lingua_, mainWindow_.get(),
                                                [this] { return anyIconOn_; });
            form_->FormCreate();
        }
        return *form_;
    }
    // "ExitPassword" names two things in these tests: this input field and, in seed() and
    // stored(), the key in the settings file.
    QLineEdit* edit() { return form().findChild<QLineEdit*>(QStringLiteral("ExitPassword")); }
    QCheckBox* box() { return form().findChild<QCheckBox*>(QStringLiteral("ChkExitPassword")); }
    QPushButton* button(const char* name) {
        return form().findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void type(const QString& text) { QTest::keyClicks(edit(), text); }

    // Shows the dialog modally as the main window does, lets the user act in
    // it and closes it from its close box if the user left it open. Tells
    // whether the actions left it open.
    bool runModal(const std::function<void()>& actions) {
        bool stayedOpen = false;
        // exec() blocks, so the actions are queued first and run inside its event loop. Capturing
        // by reference holds because this function does not return before exec() does.
        QTimer::singleShot(0, &form(), [&] {
            actions();
            stayedOpen = form().isVisible();
            // Without this, a dialog that refused the exit would keep exec() from returning. The
            // visibility is noted before the close, as afterwards it would be false in either
            // case.
            if (stayedOpen)
                form().close();
        });
        form().exec();
        return stayedOpen;
    }

    // The value reaches the file when the local QSettings is destroyed on return, so it is there
    // before the dialog is next used.
    void seed(const QString& name, const QVariant& value) {
        QSettings file(store_.filePath(), QSettings::IniFormat);
        file.setValue(name, value);
    }
    // An absent key gives an invalid value, whose toInt() is 0. A test that must tell absent from
    // 0 therefore asks isValid().
    QVariant stored(const QString& name) {
        return QSettings(store_.filePath(), QSettings::IniFormat).value(name);
    }
    // The type of the argument picks the stored form: a byte array is written as a hash, a string
    // as clear text. The switch is stored as on in both cases.
    void seedPassword(const QVariant& password) {
        seed(QStringLiteral("ExitPassword"), password);
        seed(QStringLiteral("ExitPasswordON"), 1);
    }

private slots:
    void initTestCase() {
        InitLog({QStringLiteral("[57523] "), QStringLiteral("fallback.log"), &clock_});
    }

    void init() {
        QFile::remove(store_.filePath());
        // The log is searched for messages and passwords, so it must hold the lines of the current
        // test alone.
        QFile::remove(LogFilePath());
        prompts_.clear();
        anyIconOn_ = true;
        lingua_.setActiveLanguage(Language::Italian);
        mainWindow_ = std::make_unique<QWidget>();
        mainWindow_->setGeometry(100, 200, 800, 600);
    }

    void cleanup() {
        // The dialog was handed the main window's pointer and goes before it, or a Qt parent could
        // delete the dialog that form_ still owns.
        form_.reset();
        mainWindow_.reset();
        // Neither the settings file nor the log may ever show a password.
        for (const QString& secret : {Password, OldClearPassword}) {
            QVERIFY(!ReadAll(store_.filePath()).contains(secret.toUtf8()));
            QVERIFY(!ReadAll(LogFilePath()).contains(secret.toUtf8()));
        }
    }

    void exitsWithoutPassword() {
        QVERIFY(!runModal([&] { click("btnExit"); }));
        QVERIFY(form().UscitaConfermata());
        QVERIFY(prompts_.shown().isEmpty());
        QCOMPARE(stored(QStringLiteral("ExitPasswordON")).toInt(), 0);
        QVERIFY(!stored(QStringLiteral("ExitPassword")).isValid());
        const QByteArray log = ReadAll(LogFilePath());
        QVERIFY(log.indexOf("Close form") < log.indexOf("Close btn"));
    }

    void switchNeedsSomethingToProtectWith() {
        form().show();
        box()->click();
        // With nothing typed and nothing stored, the box has to spring back by itself after the
        // click, besides the prompt.
        QVERIFY(!box()->isChecked());
        QCOMPARE(prompts_.texts(), QStringList{NoPassword});
        QCOMPARE(prompts_.shown().first().icon, Prompts::Icon::Information);
        QVERIFY(!prompts_.shown().first().title.isEmpty());
    }

    void passwordSetOnCancelGuardsTheExit() {
        // Three visits to one dialog: the first sets a password and cancels, the second tries to
        // leave without typing it, the third types it and leaves.
        QVERIFY(!runModal([&] {
            type(Password);
            box()->click();
            // A failing QVERIFY returns from this lambda only. runModal() then still closes the
            // dialog, so the test fails without hanging.
            QVERIFY(box()->isChecked());
            click("btAnnula");
        }));
        QVERIFY(prompts_.shown().isEmpty());
        QVERIFY(!form().UscitaConfermata());
        // Cancelling gives up the exit, not the changes: the switch and the new password are
        // stored all the same.
        QCOMPARE(stored(QStringLiteral("ExitPasswordON")).toInt(), 1);
        const QVariant hash = stored(QStringLiteral("ExitPassword"));
        QCOMPARE(hash.typeId(), QMetaType::QByteArray);
        QVERIFY(PasswordHash::verify(hash.toByteArray(), Password));

        QVERIFY(runModal([&] { click("btnExit"); }));
        QCOMPARE(prompts_.texts(), QStringList{WrongPasswordApp});
        QVERIFY(!form().UscitaConfermata());

        QVERIFY(!runModal([&] {
            type(Password);
            click("btnExit");
        }));
        QVERIFY(form().UscitaConfermata());
    }

    void passwordTakesEffectWithoutRestart() {
        form().show();
        type(Password);
        box()->click();
        click("btAnnula");
        form().show();
        // The field must be empty when the dialog is shown again, otherwise the password typed
        // earlier would let the next click on btnExit through.
        QVERIFY(edit()->text().isEmpty());
        click("btnExit");
        QVERIFY(form().isVisible());
        QCOMPARE(prompts_.texts(), QStringList{WrongPasswordApp});
    }

    void switchStaysWithoutThePassword_data() {
        QTest::addColumn<QString>("typed");
        // Differs from the stored password only in the case of the first letter.
        QTest::newRow("wrong text") << QStringLiteral("segreto-42!");
        QTest::newRow("nothing") << QString();
    }

    void switchStaysWithoutThePassword() {
        QFETCH(QString, typed);
        const QByteArray hash = PasswordHash::hash(Password);
        seedPassword(hash);
        form().show();
        type(typed);
        box()->click();
        QVERIFY(box()->isChecked());
        QCOMPARE(prompts_.texts(), QStringList{WrongPasswordPref});
        click("btAnnula");
        QCOMPARE(stored(QStringLiteral("ExitPasswordON")).toInt(), 1);
        // The bytes must be the very ones seeded, so a refused change neither replaces the hash
        // nor removes it.
        QCOMPARE(stored(QStringLiteral("ExitPassword")).toByteArray(), hash);
    }

    void switchedOffExitNeedsNoPassword() {
        const QByteArray hash = PasswordHash::hash(Password);
        seedPassword(hash);
        form().show();
        type(Password);
        box()->click();
        QVERIFY(!box()->isChecked());
        click("btAnnula");
        QCOMPARE(stored(QStringLiteral("ExitPasswordON")).toInt(), 0);
        // Turning the switch off keeps the password: the stored switch goes to 0 while the hash
        // stays, so later protection can use it again.
        QCOMPARE(stored(QStringLiteral("ExitPassword")).toByteArray(), hash);

        QVERIFY(!runModal([&] { click("btnExit"); }));
        QVERIFY(form().UscitaConfermata());
        QVERIFY(prompts_.shown().isEmpty());
    }

    void resetWithThePassword() {
        seedPassword(PasswordHash::hash(Password));
        form().show();
        type(Password);
        click("btnReset");
        QVERIFY(prompts_.shown().isEmpty());
        QVERIFY(!box()->isChecked());
        QVERIFY(edit()->text().isEmpty());
        // The reset works in two steps. The password leaves the file at once, but the stored
        // switch is still 1 although the box is already unchecked; it becomes 0 only when the
        // dialog is closed.
        QVERIFY(!stored(QStringLiteral("ExitPassword")).isValid());
        QCOMPARE(stored(QStringLiteral("ExitPasswordON")).toInt(), 1);
        click("btAnnula");
        QCOMPARE(stored(QStringLiteral("ExitPasswordON")).toInt(), 0);
        QVERIFY(ReadAll(LogFilePath()).contains("Reset close pwd"));

        // A new password can be set at once, without the old one.
        QVERIFY(!runModal([&] {
            type(QStringLiteral("Nuova"));
            box()->click();
            click("btAnnula");
        }));
        QVERIFY(PasswordHash::verify(stored(QStringLiteral("ExitPassword")).toByteArray(),
                                     QStringLiteral("Nuova")));
    }

    void resetRefusedWithoutThePassword() {
        const QByteArray hash = PasswordHash::hash(Password);
        seedPassword(hash);
        form().show();
        type(QStringLiteral("altro"));
        click("btnReset");
        QCOMPARE(prompts_.texts(), QStringList{WrongPasswordReset});
        QVERIFY(box()->isChecked());
        // A refused reset changes nothing: the box stays checked, the hash is the one seeded, and
        // the log line that a successful reset writes is missing.
        QCOMPARE(stored(QStringLiteral("ExitPassword")).toByteArray(), hash);
        QVERIFY(!ReadAll(LogFilePath()).contains("Reset close pwd"));
    }

    void clearTextOfAnEarlierVersionIsHashedOnClose() {
        seedPassword(OldClearPassword);
        // Clear text protects the exit just as a hash does, so leaving without typing it is
        // refused.
        QVERIFY(runModal([&] { click("btnExit"); }));
        QCOMPARE(prompts_.texts(), QStringList{WrongPasswordApp});

        QVERIFY(!runModal([&] {
            type(OldClearPassword);
            click("btnExit");
        }));
        QVERIFY(form().UscitaConfermata());
        // The right password was typed, so closing has put a hash in place of the clear text.
        // cleanup() also looks for OldClearPassword in the file and would fail if the seeded text
        // were still there.
        const QVariant hash = stored(QStringLiteral("ExitPassword"));
        QCOMPARE(hash.typeId(), QMetaType::QByteArray);
        QVERIFY(PasswordHash::verify(hash.toByteArray(), OldClearPassword));
    }

    void minimiseNeedsAnIcon_data() {
        QTest::addColumn<bool>("anyIconOn");
        QTest::newRow("an icon on") << true;
        QTest::newRow("both icons off") << false;
    }

    void minimiseNeedsAnIcon() {
        QFETCH(bool, anyIconOn);
        anyIconOn_ = anyIconOn;
        // This call to form() builds the dialog, so anyIconOn_ has to be set above it.
        QSignalSpy minimise(&form(), &TEsciForm::minimiseRequested);
        form().show();
        QCOMPARE(button("btnIcon")->isEnabled(), anyIconOn);
        click("btnIcon");
        // A disabled button ignores the click, so no signal is counted with both icons off. With
        // an icon on, the dialog only asks to be minimised and stays open, as checked below.
        QCOMPARE(minimise.size(), anyIconOn ? 1 : 0);
        QVERIFY(form().isVisible());
        QVERIFY(!form().UscitaConfermata());
    }

    void sitsAboveTheMainWindowsMiddle() {
        form().show();
        const QRect own = form().frameGeometry();
        // The main window's middle is at x = 100 + 800 / 2 = 500, so a dialog 300 wide starts at
        // 500 - 150 = 350.
        QCOMPARE(own.left(), 100 + 800 / 2 - own.width() / 2);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height.
        // Adding 1 gives the lower edge, which has to meet the main window's middle at 200 + 300 =
        // 500.
        QCOMPARE(own.bottom() + 1, 200 + 600 / 2);
    }

    void worksWhenTheKeyCannotBeOpened() {
        // A plain file takes the name that the settings path uses as a folder, so nothing can be
        // created or opened beneath it.
        QFile blocker(QStringLiteral("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore unreachable(QStringLiteral("not-a-folder/Ventaro.conf"));
        // This local dialog hides the member function form(), so the helpers, which would build
        // another one over store_, are not used here.
        TEsciForm form(unreachable, prompts_, lingua_, mainWindow_.get(), [] { return true; });
        form.FormCreate();
        QTimer::singleShot(0, &form, [&] {
            // Typing comes before the switch, which needs a password to stand. The exit must still
            // be confirmed although nothing could be stored.
            form.findChild<QLineEdit*>(QStringLiteral("ExitPassword"))->setText(Password);
            form.findChild<QCheckBox*>(QStringLiteral("ChkExitPassword"))->click();
            form.findChild<QPushButton*>(QStringLiteral("btnExit"))->click();
        });
        form.exec();
        QVERIFY(form.UscitaConfermata());
        QVERIFY(!QFile::exists(unreachable.filePath()));
    }

    void speaksTheActiveLanguage() {
        // Builds the dialog while Italian is active, so the English texts below prove that an
        // existing dialog follows a change of language, both on its buttons and in its prompts.
        form();
        lingua_.setActiveLanguage(Language::English);
        QCOMPARE(button("btnExit")->text(), QStringLiteral("Exit"));
        form().show();
        box()->click();
        QCOMPARE(prompts_.texts(),
                 QStringList{QStringLiteral(
                     "The password is not set. Enter a password to change your preferences.")});
    }
};

QTEST_MAIN(TestTEsciForm)
#include "tst_TEsciForm.moc"

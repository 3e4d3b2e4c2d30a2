/*
 * Takes the shutdown window through its countdown, the power-off request, the answer or its
 * absence, and cancelling, without waiting for real seconds. The helpers show the window and slow
 * its timer to one hour, and tick() then calls the timer's slot as often as a test needs.
 * FakePowerControl counts the requests and answers when told to, and the log file shows which
 * steps were recorded. Each test gets a new window, built by form() at first use; language, power
 * control and clock are shared and reset in init() where needed.
 */
#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/shutdown/TTurnOffForm.h"

#include "FakeClock.h"
#include "FakePowerControl.h"
#include "LogMessages.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Expected in this wording whatever the language: the English and Spanish rows compare against it
// too.
const QString PowerOffText = QStringLiteral("Spegnimento in corso");

// Reads the log file afresh at every call. init() removes the file, so the list holds the messages
// of the present test.
QStringList Logged() {
    return LogMessages(LogFilePath());
}

} // namespace

class TestTTurnOffForm : public QObject {
    Q_OBJECT

    FakeClock clock_;
    FakePowerControl power_;
    GestioneLingua lingua_;
    std::unique_ptr<QWidget> mainWindow_;
    // Declared last and so destroyed first, before the main window, the language and the power
    // control it was given.
    std::unique_ptr<TTurnOffForm> form_;

    // Built on first use, so a test can set the language or move the main window beforehand. After
    // that the same window is returned until cleanup().
    TTurnOffForm& form() {
        if (!form_)
            form_ = std::make_unique<TTurnOffForm>(power_, lingua_, mainWindow_.get());
        return *form_;
    }
    // The children are found by object name, so renaming one in the form gives a null pointer
    // here.
    QTimer* timer() { return form().findChild<QTimer*>(QStringLiteral("TimerTurnOff")); }
    QLabel* label(const char* name) { return form().findChild<QLabel*>(QString::fromLatin1(name)); }
    QString secondsText() { return label("LblSecRim")->text(); }
    QPushButton* cancel() {
        return form().findChild<QPushButton*>(QStringLiteral("BtnAnnullaTurnOff"));
    }
    // Calls the slot directly, which works whether or not the timer runs. Tests that care about
    // the timer therefore check isActive() themselves.
    void tick(int times) {
        for (int i = 0; i < times; ++i)
            form().TimerTurnOffTimer();
    }
    // Shown as the evaluation shows it; the ticks are the test's to give.
    void showForm() {
        form().show();
        // Showing the window starts the timer, so the interval is changed afterwards. The timer
        // stays active, but its own first tick is an hour away and cannot add to those of the
        // test.
        timer()->setInterval(std::chrono::hours(1));
    }
    // open() makes the window modal and returns at once, where exec() would hold the test up.
    void openAsTheEvaluationDoes() {
        form().open();
        timer()->setInterval(std::chrono::hours(1));
    }
    // Centred from left to right, with the lower edge on the middle line of the main window. For a
    // main window at 100, 200 of 800 by 600 the middle is 500, 500, so a form of 300 by 120
    // belongs at 350, 380.
    QPoint expectedPlace() {
        const QRect main = mainWindow_->frameGeometry();
        const QRect own = form().frameGeometry();
        return {main.left() + main.width() / 2 - own.width() / 2,
                main.top() + main.height() / 2 - own.height()};
    }

private slots:
    void initTestCase() {
        InitLog({QStringLiteral("[57523] "), QStringLiteral("fallback.log"), &clock_});
    }

    // A new main window and a fresh request counter for every test and row. The language object
    // lives on between tests, so it is set back to Italian.
    void init() {
        QFile::remove(LogFilePath());
        power_ = FakePowerControl();
        lingua_.setActiveLanguage(Language::Italian);
        mainWindow_ = std::make_unique<QWidget>();
        mainWindow_->setGeometry(100, 200, 800, 600);
    }

    void cleanup() {
        // The form goes before the main window it was built on.
        form_.reset();
        mainWindow_.reset();
    }

    void createdHiddenAndStill() {
        QVERIFY(!form().isVisible());
        QVERIFY(form().windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form().windowTitle(), QStringLiteral("Chiusura computer..."));
        QVERIFY(label("Label1")->wordWrap());
        QVERIFY(label("LblSecRim")->font().bold());
        QCOMPARE(cancel()->text(), QStringLiteral("Annulla Spegnimento"));
        QVERIFY(!timer()->isActive());
        QCOMPARE(timer()->interval(), 1000);
        QCOMPARE(form().secondiRimanenti(), 10);
        QCOMPARE(form().pos(), expectedPlace());
        // Creating the window logs nothing; the first message belongs to showing it.
        QVERIFY(Logged().isEmpty());
    }

    void countdownThenPowerOffEverySecond_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");

        QTest::newRow("Italian") << Language::Italian
                                 << QStringLiteral(" secondi allo spegnimento");
        QTest::newRow("English") << Language::English << QStringLiteral(" seconds to shutdown");
        QTest::newRow("Spanish") << Language::Spanish
                                 << QStringLiteral(" segundos para el apagado automatico");
    }

    void countdownThenPowerOffEverySecond() {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        lingua_.setActiveLanguage(language);

        showForm();
        QVERIFY(timer()->isActive());
        QCOMPARE(secondsText(), QStringLiteral("10") + suffix);
        // Ten ticks lead from 10 down to 0, and at 0 nothing has been requested yet. The eleventh
        // tick asks for the power-off, which is why other tests use tick(11).
        for (int left = 9; left >= 0; --left) {
            tick(1);
            QCOMPARE(secondsText(), QString::number(left) + suffix);
        }
        QCOMPARE(power_.calls, 0);
        QVERIFY(cancel()->isEnabled());

        tick(1);
        QCOMPARE(power_.calls, 1);
        QCOMPARE(secondsText(), PowerOffText);
        QVERIFY(!cancel()->isEnabled());
        QVERIFY(timer()->isActive());

        // An accepted request does not end the matter: as long as the program still runs, the next
        // tick asks again. One request before the loop and two in it make three, each with its own
        // line in the log.
        for (int second = 0; second < 2; ++second) {
            power_.answer(true);
            tick(1);
        }
        QCOMPARE(power_.calls, 3);
        QVERIFY(!cancel()->isEnabled());
        QCOMPARE(Logged(),
                 (QStringList{QStringLiteral("Turn off pc show"), QStringLiteral("PC off"),
                              QStringLiteral("PC off"), QStringLiteral("PC off")}));
    }

    void cancelAtThreeStartsOverNextTime() {
        showForm();
        // Ten seconds less seven ticks leaves three.
        tick(7);
        QCOMPARE(secondsText(), QStringLiteral("3 secondi allo spegnimento"));
        QTest::mouseClick(cancel(), Qt::LeftButton);
        QVERIFY(!form().isVisible());
        QVERIFY(!timer()->isActive());
        QCOMPARE(form().secondiRimanenti(), 10);
        QCOMPARE(power_.calls, 0);
        QCOMPARE(Logged(), (QStringList{QStringLiteral("Turn off pc show"),
                                        QStringLiteral("Turn off pc cancel")}));

        // Shown again, the countdown starts from 10 and needs the full eleven ticks, not the three
        // seconds left over from the cancelled one.
        showForm();
        QCOMPARE(secondsText(), QStringLiteral("10 secondi allo spegnimento"));
        tick(11);
        QCOMPARE(power_.calls, 1);
    }

    // Shown the way the alarm evaluation shows it: modally, until cancelled.
    void modalUntilCancelled() {
        bool openWhileShown = false;
        // exec() does not return while the window is open, so the click is scheduled first and
        // runs inside the event loop of exec(). The flag proves that the window was really on show
        // by then.
        QTimer::singleShot(0, &form(), [&] {
            openWhileShown = form().isVisible();
            QTest::mouseClick(cancel(), Qt::LeftButton);
        });
        form().exec();
        QVERIFY(openWhileShown);
        QVERIFY(!form().isVisible());
        QCOMPARE(Logged().last(), QStringLiteral("Turn off pc cancel"));
    }

    void escapeActsAsCancelUntilPowerOffRequested() {
        showForm();
        QTest::keyClick(&form(), Qt::Key_Escape);
        QVERIFY(!form().isVisible());
        QCOMPARE(Logged().last(), QStringLiteral("Turn off pc cancel"));

        showForm();
        // Once the power-off is requested, neither Escape nor close() may take the window away,
        // and the timer has to go on.
        tick(11);
        QTest::keyClick(&form(), Qt::Key_Escape);
        form().close();
        QVERIFY(form().isVisible());
        QVERIFY(timer()->isActive());
    }

    // A power-off refused (no system bus comes to the same) or never answered
    // ends the countdown's part once: the window says so, gives the cancel
    // button back, lets the main window be used and asks no more; a late
    // answer changes nothing. Only the next countdown asks again.
    void aFailedPowerOffSaysSoOnceAndLetsGo_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("logged");
        const QString refusal = QStringLiteral("PC off: refused");
        const QString silence = QStringLiteral("PC off: no answer");
        QTest::newRow("refused, Italian")
            << Language::Italian << true
            << QStringLiteral("Spegnimento non riuscito: il sistema non lo consente") << refusal;
        QTest::newRow("refused, English") << Language::English << true
                                          << QStringLiteral("Shutdown failed: the system does "
                                                            "not allow it")
                                          << refusal;
        QTest::newRow("refused, Spanish")
            << Language::Spanish << true
            << QStringLiteral("Apagado fallido: el sistema no lo permite") << refusal;
        QTest::newRow("unanswered, Italian")
            << Language::Italian << false
            << QStringLiteral("Spegnimento non riuscito: il sistema non risponde") << silence;
        QTest::newRow("unanswered, English")
            << Language::English << false
            << QStringLiteral("Shutdown failed: the system does not answer") << silence;
        QTest::newRow("unanswered, Spanish")
            << Language::Spanish << false
            << QStringLiteral("Apagado fallido: el sistema no responde") << silence;
    }
    void aFailedPowerOffSaysSoOnceAndLetsGo() {
        QFETCH(int, language);
        QFETCH(bool, refused);
        QFETCH(QString, said);
        QFETCH(QString, logged);
        lingua_.setActiveLanguage(language);
        mainWindow_->show();
        // The main window is visible and the form opened as a modal one, so that giving the main
        // window back can be observed below.
        openAsTheEvaluationDoes();
        QCOMPARE(QApplication::activeModalWidget(), &form());
        QSignalSpy failed(&form(), &TTurnOffForm::powerOffFailed);

        tick(11);
        QCOMPARE(secondsText(), PowerOffText);
        if (refused) {
            power_.answer(false);
        } else {
            // Without an answer the form waits quietly: nine more ticks change nothing and the
            // tenth gives up. The count of requests stays at 1 throughout, so waiting does not ask
            // again.
            tick(9);
            QVERIFY(!cancel()->isEnabled());
            QCOMPARE(secondsText(), PowerOffText);
            tick(1);
        }
        QCOMPARE(secondsText(), said);
        QVERIFY(cancel()->isEnabled());
        QVERIFY(!timer()->isActive());
        QVERIFY(form().isVisible());
        // The window is still on show but no longer modal, which lets the main window be used.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // This answer comes after the failure was announced, and it must neither change the text
        // nor take the button away.
        power_.answer(true);
        QCOMPARE(secondsText(), said);
        QVERIFY(cancel()->isEnabled());
        QCOMPARE(power_.calls, 1);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(Logged(), (QStringList{QStringLiteral("Turn off pc show"),
                                        QStringLiteral("PC off"), logged}));

        QTest::mouseClick(cancel(), Qt::LeftButton);
        QVERIFY(!form().isVisible());
        QCOMPARE(Logged().last(), QStringLiteral("Turn off pc cancel"));
        // Opening it again brings back everything the failure had ended: modal window, countdown
        // from 10 and one new request at the eleventh tick.
        openAsTheEvaluationDoes();
        QCOMPARE(QApplication::activeModalWidget(), &form());
        QVERIFY(cancel()->isEnabled());
        QVERIFY(secondsText().startsWith(QStringLiteral("10 ")));
        tick(11);
        QCOMPARE(power_.calls, 2);
        QCOMPARE(secondsText(), PowerOffText);
    }

    void placedOverTheMainWindowWhereItIsNow() {
        // The form is created here, before the main window moves, so its place has to be worked
        // out again when it is shown.
        QCOMPARE(form().pos(), expectedPlace());
        mainWindow_->setGeometry(300, 50, 640, 480);
        showForm();
        QCOMPARE(form().pos(), expectedPlace());
        // The main window's middle line is at 50 + 240 = 290. QRect::bottom() gives top + height -
        // 1, hence the 1 added.
        QCOMPARE(form().frameGeometry().bottom() + 1, 50 + 240);
    }

    void captionsFollowTheLanguage() {
        // The form is hidden at this point; its captions must follow the language all the same.
        lingua_.setActiveLanguage(Language::English);
        QCOMPARE(cancel()->text(), QStringLiteral("Cancel Shutdown"));
        QCOMPARE(form().windowTitle(), QStringLiteral("Shutting down the computer..."));
        lingua_.setActiveLanguage(Language::Spanish);
        QCOMPARE(cancel()->text(), QStringLiteral("Cancelar apagado"));
        showForm();
        QCOMPARE(secondsText(), QStringLiteral("10 segundos para el apagado automatico"));
        lingua_.setActiveLanguage(Language::Italian);
        QCOMPARE(cancel()->text(), QStringLiteral("Annulla Spegnimento"));
        QVERIFY(label("Label1")->text().startsWith(QStringLiteral("Il computer sta per")));
        // The language changed while the countdown was on show; from this tick on the seconds are
        // in the new language, and the count goes on from 10 to 9.
        tick(1);
        QCOMPARE(secondsText(), QStringLiteral("9 secondi allo spegnimento"));
    }
};

// Widgets need a QApplication, which this macro provides, unlike the guiless one.
QTEST_MAIN(TestTTurnOffForm)
#include "tst_TTurnOffForm.moc"

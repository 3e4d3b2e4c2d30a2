#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/alarms/shutdown/TTurnOffForm.h"

#include "FakeClock.h"
#include "FakePowerControl.h"
#include "LogMessages.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString PowerOffText = QStringLiteral("Spegnimento in corso");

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
    std::unique_ptr<TTurnOffForm> form_;

    TTurnOffForm& form() {
        if (!form_)
            form_ = std::make_unique<TTurnOffForm>(power_, lingua_, mainWindow_.get());
        return *form_;
    }
    QTimer* timer() { return form().findChild<QTimer*>(QStringLiteral("TimerTurnOff")); }
    QLabel* label(const char* name) { return form().findChild<QLabel*>(QString::fromLatin1(name)); }
    QString secondsText() { return label("LblSecRim")->text(); }
    QPushButton* cancel() {
        return form().findChild<QPushButton*>(QStringLiteral("BtnAnnullaTurnOff"));
    }
    void tick(int times) {
        for (int i = 0; i < times; ++i)
            form().TimerTurnOffTimer();
    }
    // Shown as the evaluation shows it; the ticks are the test's to give.
    void showForm() {
        form().show();
        timer()->setInterval(std::chrono::hours(1));
    }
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

    void init() {
        QFile::remove(LogFilePath());
        power_ = FakePowerControl();
        lingua_.setActiveLanguage(Language::Italian);
        mainWindow_ = std::make_unique<QWidget>();
        mainWindow_->setGeometry(100, 200, 800, 600);
    }

    void cleanup() {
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

    // A login manager that does not answer holds nothing up: the ticks go on,
    // and the request is not piled up again until it is answered.
    void unansweredRequestIsNotRepeated() {
        showForm();
        tick(14);
        QCOMPARE(power_.calls, 1);
        QCOMPARE(Logged().count(QStringLiteral("PC off")), 4);
        QVERIFY(!cancel()->isEnabled());

        power_.answer(false);
        QVERIFY(cancel()->isEnabled());
        tick(1);
        QCOMPARE(power_.calls, 2);
    }

    void cancelAtThreeStartsOverNextTime() {
        showForm();
        tick(7);
        QCOMPARE(secondsText(), QStringLiteral("3 secondi allo spegnimento"));
        QTest::mouseClick(cancel(), Qt::LeftButton);
        QVERIFY(!form().isVisible());
        QVERIFY(!timer()->isActive());
        QCOMPARE(form().secondiRimanenti(), 10);
        QCOMPARE(power_.calls, 0);
        QCOMPARE(Logged(), (QStringList{QStringLiteral("Turn off pc show"),
                                        QStringLiteral("Turn off pc cancel")}));

        showForm();
        QCOMPARE(secondsText(), QStringLiteral("10 secondi allo spegnimento"));
        tick(11);
        QCOMPARE(power_.calls, 1);
    }

    // Shown the way the alarm evaluation shows it: modally, until cancelled.
    void modalUntilCancelled() {
        bool openWhileShown = false;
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
        tick(11);
        QTest::keyClick(&form(), Qt::Key_Escape);
        form().close();
        QVERIFY(form().isVisible());
        QVERIFY(timer()->isActive());
    }

    // The request keeps being made while it is refused, and the user may
    // leave: nothing else would end the window.
    void refusedPowerOffCanBeCancelled() {
        showForm();
        tick(11);
        for (int second = 0; second < 2; ++second) {
            power_.answer(false);
            tick(1);
        }
        power_.answer(false);
        QCOMPARE(power_.calls, 3);
        QCOMPARE(secondsText(), PowerOffText);
        QVERIFY(cancel()->isEnabled());

        QTest::mouseClick(cancel(), Qt::LeftButton);
        QVERIFY(!form().isVisible());
        QVERIFY(!timer()->isActive());
        QCOMPARE(Logged().last(), QStringLiteral("Turn off pc cancel"));

        showForm();
        QVERIFY(cancel()->isEnabled());
        QCOMPARE(secondsText(), QStringLiteral("10 secondi allo spegnimento"));
    }

    void placedOverTheMainWindowWhereItIsNow() {
        QCOMPARE(form().pos(), expectedPlace());
        mainWindow_->setGeometry(300, 50, 640, 480);
        showForm();
        QCOMPARE(form().pos(), expectedPlace());
        QCOMPARE(form().frameGeometry().bottom() + 1, 50 + 240);
    }

    void captionsFollowTheLanguage() {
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
        tick(1);
        QCOMPARE(secondsText(), QStringLiteral("9 secondi allo spegnimento"));
    }
};

QTEST_MAIN(TestTTurnOffForm)
#include "tst_TTurnOffForm.moc"

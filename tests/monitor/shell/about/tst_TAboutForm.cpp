// The about box as a user meets it: its texts, its link, its keys and where
// it stands.

#include "BuildSettings.h"
#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "monitor/shell/about/TAboutForm.h"

#include "FakePrompts.h"
#include "FakeShell.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestTAboutForm : public QObject {
    Q_OBJECT

    FakeShell shell_;
    FakePrompts prompts_;
    GestioneLingua lingua_;
    std::unique_ptr<QWidget> mainWindow_;
    std::unique_ptr<TAboutForm> form_;

    // Builds a new dialog at each call and runs FormCreate() before showing it. The reference
    // holds until the next call or cleanup(), since form_ owns the dialog.
    TAboutForm& shownForm() {
        form_ = std::make_unique<TAboutForm>(shell_, prompts_, lingua_, mainWindow_.get());
        form_->FormCreate();
        form_->show();
        return *form_;
    }

private Q_SLOTS:
    void init() {
        // The language object lives as long as the test class, so a language set by one test would
        // carry over into the next without this.
        lingua_.setActiveLanguage(Language::Italian);
        prompts_.clear();
        shell_.opened.clear();
        mainWindow_ = std::make_unique<QWidget>();
        mainWindow_->setGeometry(40, 30, 900, 640);
        mainWindow_->show();
    }
    void cleanup() {
        // The dialog was handed the main window's pointer, so it goes first. A Qt parent deletes
        // its children, and form_ would then be left to delete the same dialog again.
        form_.reset();
        mainWindow_.reset();
    }

    void showsTheBuildsVersionAndAddress() {
        TAboutForm& form = shownForm();
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Lblversione"))->text(),
                 QStringLiteral(" v ") + QString::fromUtf8(Build::Version));
        QCOMPARE(QString::fromUtf8(Build::Version).split(QLatin1Char('.')).size(), 4);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QString::fromUtf8(Build::WebSite));
        // The size is taken after dividing by the pixel ratio, so a pixmap of 800x360 at ratio 2
        // also counts as 400x180.
        QCOMPARE(
            form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().deviceIndependentSize(),
            QSizeF(400, 180));
    }

    void theCaptionFollowsTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Italian") << int(Language::Italian)
                                 << QStringLiteral("Infomazioni sul programma");
        QTest::newRow("English") << int(Language::English)
                                 << QStringLiteral("Information about the program");
        QTest::newRow("Spanish") << int(Language::Spanish)
                                 << QStringLiteral("Informacion sobre el programa");
    }
    void theCaptionFollowsTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        TAboutForm& form = shownForm();
        // The language is set after the dialog is on screen, so the caption has to change in an
        // open dialog and not just be right when it is built.
        lingua_.setActiveLanguage(language);
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("OK"))->text(), QStringLiteral("OK"));
    }

    void aClickOnTheAddressOpensIt() {
        TAboutForm& form = shownForm();
        QTest::mouseClick(form.findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
        // Comparing the whole list also proves that one click opens the address once, because
        // init() emptied the list.
        QCOMPARE(shell_.opened, QStringList{QString::fromUtf8(Build::WebSite)});
    }

    void enterCloses() {
        TAboutForm& form = shownForm();
        // The key goes to the dialog itself, not to the OK button. The Accepted result tells this
        // way of closing from a rejected dialog, which would be hidden too.
        QTest::keyClick(&form, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void onlyAltDShowsTheCredits_data() {
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("shown");
        // Two targets times four modifier sets give eight rows, and just the two plain Alt rows
        // expect the credits. The rows on the button matter because a focused child receives the
        // key before the dialog does.
        for (bool onButton : {false, true}) {
            const char* where = onButton ? "on OK" : "on the window";
            QTest::addRow("Alt+D %s", where) << onButton << int(Qt::AltModifier) << true;
            QTest::addRow("Ctrl+Alt+D %s", where)
                << onButton << int(Qt::AltModifier | Qt::ControlModifier) << false;
            QTest::addRow("Shift+Alt+D %s", where)
                << onButton << int(Qt::AltModifier | Qt::ShiftModifier) << false;
            QTest::addRow("D alone %s", where) << onButton << int(Qt::NoModifier) << false;
        }
    }
    void onlyAltDShowsTheCredits() {
        QFETCH(bool, onButton);
        QFETCH(int, modifiers);
        QFETCH(bool, shown);
        TAboutForm& form = shownForm();
        // The casts give both branches the type QWidget*. Without them the conditional would not
        // compile, as neither pointer type converts to the other.
        QWidget* target =
            onButton ? static_cast<QWidget*>(form.findChild<QPushButton*>(QStringLiteral("OK")))
                     : static_cast<QWidget*>(&form);
        QTest::keyClick(target, Qt::Key_D, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(prompts_.shown().size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(prompts_.shown().first().icon, Prompts::Icon::Information);
            QVERIFY(prompts_.shown().first().text.contains(QStringLiteral("Norvane")));
        }
        // Checked on every row: neither the shortcut nor a key that is ignored may close the
        // dialog.
        QVERIFY(form.isVisible());
    }

    void standsInTheMiddleOfTheMainWindow() {
        TAboutForm& form = shownForm();
        const QRect main = mainWindow_->frameGeometry();
        const QRect own = form.frameGeometry();
        // QRect::center() rounds to whole pixels: without a frame, a window at x 40 and 900 wide
        // ends at 939, and (40 + 939) / 2 gives 489 instead of 489.5. One pixel of difference is
        // therefore allowed on each axis.
        QVERIFY2(std::abs(own.center().x() - main.center().x()) <= 1 &&
                     std::abs(own.center().y() - main.center().y()) <= 1,
                 qPrintable(QStringLiteral("about box at %1,%2 %3x%4")
                                .arg(own.x())
                                .arg(own.y())
                                .arg(own.width())
                                .arg(own.height())));
    }
};

QTEST_MAIN(TestTAboutForm)
#include "tst_TAboutForm.moc"

/*
 * Runs WidgetPrompts with real message boxes and file dialogs and plays the user. Questions and
 * messages hold their caller until they are closed, so the user's part is queued on a zero timer
 * before the call and runs inside the box's own event loop. Notices return at once and are
 * inspected directly afterwards. BoxesOnScreen finds the open boxes for both kinds.
 */
#include "BoxWatch.h"
#include "common/widgets/WidgetPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Hidden boxes are left out, since a closed one can remain among the top-level widgets until it is
// deleted. The result is a snapshot, so a caller may close boxes while going through it.
QList<QMessageBox*> BoxesOnScreen() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

} // namespace

class tst_WidgetPrompts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A notice is on screen when the call returns, and the same one raised
    // again (the next reading) does not pile up over it.
    void aNoticeLeavesTheCallerRunningAndIsNotStacked() {
        WidgetPrompts prompts;
        BoxWatch watch;
        const QString title = QStringLiteral("Ventaro");
        const QString text = QStringLiteral("Inserire nome utente e password");
        prompts.notice(Prompts::Icon::Warning, title, text);
        QCOMPARE(watch.waitedFor(), QStringList());
        QCOMPARE(BoxesOnScreen().size(), 1);
        QCOMPARE(BoxesOnScreen().at(0)->text(), text);
        prompts.notice(Prompts::Icon::Warning, title, text);
        QCOMPARE(BoxesOnScreen().size(), 1);
        // Same title but another text, so this is a different notice and gets a box of its own.
        prompts.notice(Prompts::Icon::Warning, title, QStringLiteral("Numero non valido"));
        QCOMPARE(BoxesOnScreen().size(), 2);

        for (QMessageBox* box : BoxesOnScreen())
            QTest::keyClick(box, Qt::Key_Return);
        // Waits through the event loop, as the boxes need not be gone as soon as the key is
        // pressed.
        QTRY_COMPARE(BoxesOnScreen().size(), 0);
        // Closed, the same notice may come again.
        prompts.notice(Prompts::Icon::Warning, title, text);
        QCOMPARE(BoxesOnScreen().size(), 1);
        BoxesOnScreen().at(0)->close();
        QTRY_COMPARE(BoxesOnScreen().size(), 0);
    }

    // Device names, server replies and file names reach these boxes: none
    // may be taken for markup.
    void outsideTextIsShownAsText_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("message") << 0;
        QTest::newRow("confirmation") << 1;
        QTest::newRow("notice") << 2;
    }

    void outsideTextIsShownAsText() {
        QFETCH(int, kind);
        // Qt would take this text for rich text under AutoText, so the format has to be set
        // explicitly for the tags to show as typed.
        const QString text = QStringLiteral("<b>Pellago</b> <img src=\"x\">");
        WidgetPrompts prompts;
        // Starts with a value the final check rejects, so the test also fails if inspect never got
        // as far as reading a box.
        Qt::TextFormat format = Qt::AutoText;
        const auto inspect = [&format] {
            const QList<QMessageBox*> boxes = BoxesOnScreen();
            QCOMPARE(boxes.size(), 1);
            format = boxes.at(0)->textFormat();
            boxes.at(0)->close();
        };
        if (kind == 2) {
            BoxWatch watch;
            prompts.notice(Prompts::Icon::Critical, QString(), text);
            QCOMPARE(watch.waitedFor(), QStringList());
            inspect();
        } else {
            // Has to be queued before the call below, which does not return until inspect closes
            // the box.
            QTimer::singleShot(0, this, inspect);
            if (kind == 0)
                prompts.message(Prompts::Icon::Critical, QString(), text);
            else
                prompts.confirm(QString(), text, Prompts::Choice::YesNo);
        }
        QCOMPARE(format, Qt::PlainText);
        QTRY_COMPARE(BoxesOnScreen().size(), 0);
    }

    void confirmationButtons_data() {
        QTest::addColumn<Prompts::Choice>("choice");
        QTest::addColumn<int>("clicked"); // a QMessageBox::StandardButton
        QTest::addColumn<Prompts::Answer>("answer");

        using Choice = Prompts::Choice;
        using Answer = Prompts::Answer;
        QTest::newRow("yes") << Choice::YesNo << int(QMessageBox::Yes) << Answer::Yes;
        QTest::newRow("no") << Choice::YesNo << int(QMessageBox::No) << Answer::No;
        QTest::newRow("ok") << Choice::OkCancel << int(QMessageBox::Ok) << Answer::Ok;
        QTest::newRow("cancel") << Choice::OkCancel << int(QMessageBox::Cancel) << Answer::Cancel;
    }

    // Reads the buttons from the open box and then clicks one, which ends the wait inside confirm.
    // The whole button set is compared, so an extra button fails as well as a missing one.
    void confirmationButtons() {
        QFETCH(Prompts::Choice, choice);
        QFETCH(int, clicked);
        QFETCH(Prompts::Answer, answer);
        const bool okCancel = choice == Prompts::Choice::OkCancel;
        const QMessageBox::StandardButtons expected =
            okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No;
        QMessageBox::StandardButtons shown;
        QTimer::singleShot(0, this, [&] {
            const QList<QMessageBox*> boxes = BoxesOnScreen();
            QCOMPARE(boxes.size(), 1);
            shown = boxes.at(0)->standardButtons();
            boxes.at(0)->button(QMessageBox::StandardButton(clicked))->click();
        });
        WidgetPrompts prompts;
        QCOMPARE(
            prompts.confirm(QStringLiteral("Restart Service?"), QStringLiteral("Sure?"), choice),
            answer);
        QCOMPARE(shown, expected);
    }

    // The captions follow the language switches; one the language leaves
    // empty keeps the caption before it.
    void buttonsTakeTheCaptionsGiven() {
        WidgetPrompts prompts;
        QStringList captions;
        // Only queues the work: it must be called before each confirm, and captions is filled when
        // that confirm returns. Clicking No at the end is what lets it return.
        const auto answerAndRead = [this, &captions] {
            QTimer::singleShot(0, this, [&captions] {
                QMessageBox* box = BoxesOnScreen().value(0);
                QVERIFY(box);
                captions = {box->button(QMessageBox::Yes)->text(),
                            box->button(QMessageBox::No)->text()};
                box->button(QMessageBox::No)->click();
            });
        };
        // The order is OK, Cancel, Yes, No.
        prompts.setButtonCaptions({QStringLiteral("OK"), QStringLiteral("Annulla"),
                                   QStringLiteral("&Si"), QStringLiteral("&No")});
        answerAndRead();
        QCOMPARE(prompts.confirm(QString(), QStringLiteral("Sure?"), Prompts::Choice::YesNo),
                 Prompts::Answer::No);
        QCOMPARE(captions, (QStringList{QStringLiteral("&Si"), QStringLiteral("&No")}));

        // Only the third caption is given, so Yes changes from "&Si" to "&Yes" while No keeps the
        // "&No" of the first call.
        prompts.setButtonCaptions({QString(), QString(), QStringLiteral("&Yes"), QString()});
        answerAndRead();
        QCOMPARE(prompts.confirm(QString(), QStringLiteral("Sure?"), Prompts::Choice::YesNo),
                 Prompts::Answer::No);
        QCOMPARE(captions, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));

        // Replaces the OK caption alone, and is checked on a notice to show that captions reach
        // those boxes too.
        prompts.setButtonCaptions({QStringLiteral("Aceptar"), {}, {}, {}});
        BoxWatch watch;
        prompts.notice(Prompts::Icon::Information, QString(), QStringLiteral("Hecho"));
        QCOMPARE(watch.waitedFor(), QStringList());
        QCOMPARE(BoxesOnScreen().value(0)->button(QMessageBox::Ok)->text(),
                 QStringLiteral("Aceptar"));
        BoxesOnScreen().value(0)->close();
    }

    // Only a pattern with a star counts: in "(.txt) (*.txt)" the first bracket is passed over and
    // the second gives "txt", without the dot. Of "*.log *.txt" the first one wins, and "*" alone
    // names no extension, so the suffix is empty.
    void defaultSuffixOfTheFirstPattern_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("text") << QStringLiteral("File di Testo (.txt) (*.txt)") << "txt";
        QTest::newRow("bitmap") << QStringLiteral("File immagine (.bmp) (*.bmp)") << "bmp";
        QTest::newRow("two patterns") << QStringLiteral("Log (*.log *.txt)") << "log";
        QTest::newRow("none") << QStringLiteral("Tutti i file (*)") << QString();
    }

    void defaultSuffixOfTheFirstPattern() {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(DefaultSuffix(filter), suffix);
    }

    // A name typed without its extension comes back with it: the dialog's
    // own question about replacing a file is about that file.
    void aNameTypedWithoutItsExtensionGetsIt() {
        QTemporaryDir dir;
        QString suffix;
        // The save dialog blocks like a question box, so it is filled in and accepted from a timer
        // queued beforehand.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            suffix = dialog->defaultSuffix();
            dialog->selectFile(dir.filePath(QStringLiteral("log")));
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the base still runs the file dialog's own version, which completes the
            // name.
            static_cast<QDialog*>(dialog)->accept();
        });
        WidgetPrompts prompts;
        const QString chosen = prompts.saveFileName(QStringLiteral("Salva con nome"), dir.path(),
                                                    QStringLiteral("File di Testo (*.txt)"));
        QCOMPARE(suffix, QStringLiteral("txt"));
        // The folder is empty, so "log" becomes "log.txt" without a question about replacing a
        // file that would hold up the test.
        QCOMPARE(chosen, dir.filePath(QStringLiteral("log.txt")));
    }
};

QTEST_MAIN(tst_WidgetPrompts)
#include "tst_WidgetPrompts.moc"

// The prompts of the monitor run as a service: nothing waits, everything is
// in the log, and no question is answered with a change.

#include "FakeClock.h"
#include "LogMessages.h"
#include "common/log/DiagnosticLog.h"
#include "common/log/LoggedPrompts.h"

#include <QColor>
#include <QtTest>

// Calls a LoggedPrompts and checks both things it gives back: the lines it adds to the log file
// and the values it returns. The log must be set up before the first prompt, and the lines are
// read back from the size the file had before it. Neither message nor question lines show the icon
// or the choice offered.
class tst_LoggedPrompts : public QObject {
    Q_OBJECT

    FakeClock clock_;

private Q_SLOTS:
    void initTestCase() {
        InitLog({QStringLiteral("[1] "), QStringLiteral("Ventaro.log"), &clock_});
    }

    void boxesBecomeLogLines() {
        LoggedPrompts prompts;
        // Text already in the log stays out of the comparison, since only what follows this offset
        // is read.
        const qint64 start = QFileInfo(LogFilePath()).size();
        prompts.message(Prompts::Icon::Warning, QStringLiteral("Ventaro"),
                        QStringLiteral("Porta COM non disponibile"));
        prompts.notice(Prompts::Icon::Critical, QStringLiteral("Allarme"),
                       QStringLiteral("two\nlines"));
        QCOMPARE(prompts.confirm(QStringLiteral("Esci"), QStringLiteral("Sicuro?"),
                                 Prompts::Choice::YesNo),
                 Prompts::Answer::No);
        QCOMPARE(prompts.confirm(QStringLiteral("Restart"), QStringLiteral("Proceed?"),
                                 Prompts::Choice::OkCancel),
                 Prompts::Answer::Cancel);
        // Each call takes one line, so the break in "two\nlines" must come out as a space.
        QCOMPARE(LogMessages(LogFilePath(), start),
                 QStringList({"Message (no one to show it): Ventaro: Porta COM non disponibile",
                              "Message (no one to show it): Allarme: two lines",
                              "Question (no one to show it): Esci: Sicuro?",
                              "Question (no one to show it): Restart: Proceed?"}));
        // An empty name and an invalid colour are also what Qt's own dialogs return when
        // cancelled.
        QVERIFY(
            prompts.saveFileName(QStringLiteral("Salva"), QStringLiteral("log.txt"), {}).isEmpty());
        QVERIFY(prompts.openFileName(QStringLiteral("Apri"), QStringLiteral("/"), {}).isEmpty());
        QVERIFY(!prompts.chooseColor(Qt::red).isValid());
    }
};

QTEST_GUILESS_MAIN(tst_LoggedPrompts)
#include "tst_LoggedPrompts.moc"

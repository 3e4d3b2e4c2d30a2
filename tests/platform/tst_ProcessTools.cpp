#include "platform/ProcessTools.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_ProcessTools : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Found by its program's name in any case, whatever it was started as.
    void aRunningProgramIsFound() {
        QProcess sleeper;
        sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        QVERIFY(sleeper.waitForStarted());
        QVERIFY(ProcessRunning(QStringLiteral("SLEEP")));
        QVERIFY(ProcessRunning(QStringLiteral("sleep")));
        QVERIFY(!ProcessRunning(QStringLiteral("sleep.exe")));
        QVERIFY(!ProcessRunning(QStringLiteral("no-such-program")));
        sleeper.kill();
        sleeper.waitForFinished();
    }

    void aCommandsOutputComesBackWhole() {
        QTemporaryDir dir;
        const QByteArray output = RunCommand(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("pwd; printf '%0300d\\n' 7; echo 'on the error channel' >&2")},
            dir.path());
        QCOMPARE(output, dir.path().toUtf8() + '\n' + QByteArray(299, '0') + "7\n" +
                             "on the error channel\n");
    }

    // No shell between: the arguments reach the program as they are.
    void argumentsAreNotInterpreted() {
        const QByteArray output = RunCommand(QStringLiteral("/bin/echo"),
                                             {QStringLiteral("$HOME; ls > x")}, QDir::tempPath());
        QCOMPARE(output, QByteArray("$HOME; ls > x\n"));
    }

    void nothingFromWhatCannotStart() {
        QCOMPARE(RunCommand(QStringLiteral("/nonexistent/program"), {}, QDir::tempPath()),
                 QByteArray());
        QCOMPARE(RunCommand(QStringLiteral("/bin/true"), {}, QDir::tempPath()), QByteArray());
    }
};

QTEST_GUILESS_MAIN(tst_ProcessTools)
#include "tst_ProcessTools.moc"

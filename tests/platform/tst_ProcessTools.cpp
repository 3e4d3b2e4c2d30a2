/*
 * Tests ProcessRunning and RunCommand against real programs from /bin. For the lookup, a copy of
 * or link to sleep is started under a random name, so that no unrelated process can match, then
 * looked up, killed and looked up again. RunCommand is checked through the bytes it returns, which
 * hold both output channels.
 */
#include "platform/ProcessTools.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

class tst_ProcessTools : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Found by its name in any case, whatever it was started as, and by no
    // other name: a program of the test's own, under a name of this run's.
    void aRunningProgramIsFound_data() {
        QTest::addColumn<QString>("running"); // %1 a short name, %2 one of 15 characters
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("asked"); // %3 the short name in capitals
        QTest::addColumn<bool>("found");

        QTest::newRow("its program file") << "%1" << false << "%1" << true;
        QTest::newRow("in another case") << "%1" << false << "%3" << true;
        QTest::newRow("started through a link") << "%1" << true << "%1" << true;
        QTest::newRow("with an extension") << "%1" << false << "%1.exe" << false;
        QTest::newRow("a longer name that starts with it")
            << "%1_Service" << false << "%1" << false;
        // The kernel's short process name holds 15 characters, so this program's is exactly %2. A
        // lookup that trusted that name alone would report a match that isn't there.
        QTest::newRow("a longer name the kernel cuts to it")
            << "%2_Service" << false << "%2" << false;
        QTest::newRow("a long name in full") << "%2_Service" << false << "%2_Service" << true;
    }

    void aRunningProgramIsFound() {
        QFETCH(QString, running);
        QFETCH(bool, throughLink);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        // A 28-bit number needs at most six base-36 digits, and padding to seven fixes the length:
        // 2 + 7 = 9 characters here, and 9 + 6 = 15 for longName.
        const QString shortName = QStringLiteral("vt%1").arg(
            QRandomGenerator::global()->generate() & 0xfffffff, 7, 36, QChar(u'0'));
        const QString longName = shortName + QStringLiteral("xxxxxx");
        QCOMPARE(longName.size(), 15);
        for (QString* name : {&running, &asked})
            name->replace(QStringLiteral("%1"), shortName)
                .replace(QStringLiteral("%2"), longName)
                .replace(QStringLiteral("%3"), shortName.toUpper());

        QTemporaryDir dir;
        const QString program = dir.filePath(running);
        // Through a link the running file is still sleep, so only the name it was started under
        // can match.
        QVERIFY(throughLink ? QFile::link(QStringLiteral("/bin/sleep"), program)
                            : QFile::copy(QStringLiteral("/bin/sleep"), program));
        QProcess process;
        process.start(program, {QStringLiteral("60")});
        QVERIFY(process.waitForStarted());
        QCOMPARE(ProcessRunning(asked), found);
        process.kill();
        // Waiting also reaps the killed child; until then its entry would stay in the process
        // table and could still be found.
        QVERIFY(process.waitForFinished());
        QVERIFY(!ProcessRunning(running));
    }

    void aCommandsOutputComesBackWhole() {
        QTemporaryDir dir;
        // pwd shows that the third argument becomes the working directory. The printf pads 7 to
        // 300 digits, so 299 zeros come before it, and the error text must follow in the order it
        // was written.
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
        // A program that cannot start and one that prints nothing give the same empty result, so a
        // caller can't tell them apart by it.
        QCOMPARE(RunCommand(QStringLiteral("/nonexistent/program"), {}, QDir::tempPath()),
                 QByteArray());
        QCOMPARE(RunCommand(QStringLiteral("/bin/true"), {}, QDir::tempPath()), QByteArray());
    }
};

QTEST_GUILESS_MAIN(tst_ProcessTools)
#include "tst_ProcessTools.moc"

// The service manager's lines in the diagnostic log.

#include "FakeClock.h"
#include "FakePrompts.h"
#include "platform/DataFolders.h"
#include "service_manager/ManagerLog.h"

#include <QDir>
#include <QFile>
#include <QTest>

class tst_ManagerLog : public QObject {
    Q_OBJECT

    FakeClock clock_;
    FakePrompts prompts_;

private Q_SLOTS:
    void linesCarryTheManagersTag() {
        InitLog(ManagerLogSetup(clock_, prompts_));
        const qint64 start = QFile(LogFilePath()).size();
        WriteLog(QStringLiteral("Install service"));
        QCOMPARE(LogFilePath(), DataFolders::commonDataDir() + QStringLiteral("Ventaro.log"));
        QFile log(LogFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        log.seek(start);
        QVERIFY(log.readAll().endsWith("\t[Ventaro_Service] Install service\r\n"));
    }

    // A log that cannot be written is told once, in a box that waits for no
    // one; the manager goes on.
    void aLostLineIsToldWithoutWaiting() {
        InitLog(ManagerLogSetup(clock_, prompts_));
        QFile::remove(LogFilePath());
        QVERIFY(QDir().mkpath(LogFilePath()));
        WriteLog(QStringLiteral("Start service"));
        WriteLog(QStringLiteral("Stop service"));
        QDir(LogFilePath()).removeRecursively();
        QCOMPARE(prompts_.shown().size(), 1);
        QVERIFY(!prompts_.shown().first().waited);
        QVERIFY(prompts_.shown().first().text.contains(LogFilePath()));
    }
};

QTEST_GUILESS_MAIN(tst_ManagerLog)
#include "tst_ManagerLog.moc"

/*
 * Exercises the diagnostic log from the formatting of a single line to two processes appending to
 * one file. Every test starts with its own temporary directory, reached through VENTARO_DATA_DIR;
 * those that write from this process call InitLog() to pick up that folder and then WriteLog().
 * The log's setup is global to the process and outlives a test, which is why the uninitialised
 * case has to run first and each later writer sets the log up again. Expected lines are mostly
 * built with LogLine(), whose own output is checked against literal text.
 */
#include "common/log/DiagnosticLog.h"

#include "FakeClock.h"
#include "WriterMessage.h"

#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// The trailing blank belongs to the tag: LogLine() puts the message straight after it.
const QString MonitorTag = QStringLiteral("[57523] ");

// Fixing the zone to UTC keeps the machine's own time zone and its clock changes out of the
// expected stamps.
QDateTime utc(QDate date, QTime time) {
    return QDateTime(date, time, QTimeZone::utc());
}

// Gives an empty array when the file cannot be opened, so a missing log fails the comparison that
// follows.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_DiagnosticLog : public QObject {
    Q_OBJECT

private slots:
    void init();

    // First: once any test has called InitLog the log stays set up.
    void writingBeforeInitWritesNothing();

    void runNumber_data();
    void runNumber();
    void logLine_data();
    void logLine();

    void firstLineCreatesFileLaterLinesAppend();
    void deletedFileIsCreatedAgain();
    void aUsersDataFolderIsPrivate();
    void uncreatableFolderFallsBack_data();
    void uncreatableFolderFallsBack();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void lostLinesAreReportedOncePerOutage();
    void concurrentWritersKeepEveryLineWhole();

private:
    // A data folder whose parents do not exist yet.
    QString dataDir() const { return dir_->filePath(QStringLiteral("common/Norvane/Ventaro/")); }
    // Points the data folder below a plain file, where no folder can be made.
    void blockDataFolder();

    std::unique_ptr<QTemporaryDir> dir_;
    // InitLog() receives the address of this clock, so set() and advance() affect lines written
    // afterwards.
    FakeClock clock_;
};

// QTest calls this before each test function and before each data row, so no row sees files left
// by another.
void tst_DiagnosticLog::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Must be set before InitLog() runs. The writer processes started later inherit it as well.
    qputenv("VENTARO_DATA_DIR", QFile::encodeName(dataDir()));
    // A fallback given as a bare file name is resolved against the current folder, so this keeps
    // such a log inside the temporary directory.
    QDir::setCurrent(dir_->path());
}

// Autosave files and the log say what a room held and when: a user's data
// folder is the user's alone, even one an earlier version left open.
void tst_DiagnosticLog::aUsersDataFolderIsPrivate() {
    QVERIFY(QDir().mkpath(dataDir()));
    // Opens the existing folder to mode 0755, so the check below passes only if InitLog() tightens
    // it to 0700.
    QVERIFY(QFile::setPermissions(
        dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    InitLog({QStringLiteral("[1] "), QString(), &clock_});
    struct stat folder {};
    QCOMPARE(stat(QFile::encodeName(dataDir()).constData(), &folder), 0);
    // The mask drops the file type bits and leaves the nine permission bits.
    QCOMPARE(folder.st_mode & 0777, mode_t(0700));
}

// Call this after init(), whose setting it replaces, and before InitLog(). A plain file as parent
// makes folder creation fail whatever rights the user has, which removed permissions would not do
// for root.
void tst_DiagnosticLog::blockDataFolder() {
    const QString blocker = dir_->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    qputenv("VENTARO_DATA_DIR", QFile::encodeName(blocker + QStringLiteral("/Ventaro")));
}

void tst_DiagnosticLog::writingBeforeInitWritesNothing() {
    QVERIFY(LogFilePath().isEmpty());
    WriteLog(QStringLiteral("Startup"));
    QVERIFY(!QFile::exists(dataDir() + QStringLiteral("Ventaro.log")));
}

// The run number is the elapsed part of the day in hundred-thousandths, rounded. For 13:48:20 that
// is 49700 of 86400 seconds, 0.575231, hence 57523; one second adds about 1.16, so consecutive
// seconds get different numbers.
void tst_DiagnosticLog::runNumber_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("midnight") << QTime(0, 0) << "0";
    QTest::newRow("one second") << QTime(0, 0, 1) << "1";
    QTest::newRow("noon") << QTime(12, 0) << "50000";
    QTest::newRow("afternoon") << QTime(13, 48, 20) << "57523";
    QTest::newRow("a second later") << QTime(13, 48, 21) << "57524";
    QTest::newRow("last second") << QTime(23, 59, 59) << "99999";
    // 99999.9988 rounds to 100000, so the number can have six digits.
    QTest::newRow("last millisecond rounds up") << QTime(23, 59, 59, 999) << "100000";
}

void tst_DiagnosticLog::runNumber() {
    QFETCH(QTime, time);
    QFETCH(QString, expected);

    QCOMPARE(RunNumber(time), expected);
}

void tst_DiagnosticLog::logLine_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("originTag");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    const QDateTime afternoon = utc(QDate(2026, 3, 14), QTime(13, 48, 20));
    const QString stamp = QStringLiteral("14/03/26 13:48:20\t[57523] ");
    const QString longText(100000, u'y');

    QTest::newRow("afternoon") << afternoon << MonitorTag << "Startup"
                               << stamp + QStringLiteral("Startup\r\n");
    QTest::newRow("morning, padded")
        << utc(QDate(2026, 1, 5), QTime(9, 5, 7)) << MonitorTag << "Exit"
        << "05/01/26 09:05:07\t[57523] Exit\r\n";
    // At exactly midnight the stamp is the date alone; the next row shows that a single
    // millisecond brings the time back.
    QTest::newRow("midnight") << utc(QDate(2026, 12, 31), QTime(0, 0)) << "[0] "
                              << "Startup"
                              << "31/12/26\t[0] Startup\r\n";
    QTest::newRow("just after midnight") << utc(QDate(2026, 12, 31), QTime(0, 0, 0, 1)) << "[0] "
                                         << "Startup"
                                         << "31/12/26 00:00:00\t[0] Startup\r\n";
    QTest::newRow("service manager") << afternoon << "[Ventaro_Service] "
                                     << "Install"
                                     << "14/03/26 13:48:20\t[Ventaro_Service] Install\r\n";
    QTest::newRow("empty message")
        << afternoon << MonitorTag << "" << stamp + QStringLiteral("\r\n");
    QTest::newRow("non-ascii kept") << afternoon << MonitorTag << "Température 21,5 °C — 湿度"
                                    << stamp + QStringLiteral("Température 21,5 °C — 湿度\r\n");
    // Each control character becomes one blank, so the pair \r\n leaves two.
    QTest::newRow("line breaks") << afternoon << MonitorTag << "first\r\nsecond\rthird\nfourth"
                                 << stamp + QStringLiteral("first  second third fourth\r\n");
    QTest::newRow("tab") << afternoon << MonitorTag << "a\tb" << stamp + QStringLiteral("a b\r\n");
    // Eight characters give eight blanks. The last three lie beyond ASCII: next line, line
    // separator and paragraph separator.
    QTest::newRow("other controls")
        << afternoon << MonitorTag << QStringLiteral("a\x01\x0b\x0c\x1b\x7f\u0085\u2028\u2029b")
        << stamp + QStringLiteral("a        b\r\n");
    // Text that imitates a new entry stays on its own line, and its tab turns into a blank, so the
    // only tab in a line is the one after the stamp.
    QTest::newRow("forged line") << afternoon << MonitorTag
                                 << "reply\r\n14/03/26 13:48:20\t[1] Exit"
                                 << stamp + QStringLiteral("reply  14/03/26 13:48:20 [1] Exit\r\n");
    QTest::newRow("long") << afternoon << MonitorTag << longText
                          << stamp + longText + QStringLiteral("\r\n");
}

void tst_DiagnosticLog::logLine() {
    QFETCH(QDateTime, when);
    QFETCH(QString, originTag);
    QFETCH(QString, message);
    QFETCH(QString, expected);

    QCOMPARE(LogLine(when, originTag, message), expected);
}

void tst_DiagnosticLog::firstLineCreatesFileLaterLinesAppend() {
    InitLog({MonitorTag, QStringLiteral("unused"), &clock_});
    QCOMPARE(LogFilePath(), dataDir() + QStringLiteral("Ventaro.log"));
    QCOMPARE(UpdateLogPath(), dataDir() + QStringLiteral("update.log"));
    QVERIFY(QFileInfo(dataDir()).isDir());
    // InitLog() makes the folder, but the file appears only with the first line.
    QVERIFY(!QFile::exists(LogFilePath()));

    clock_.set(QDateTime(QDate(2026, 3, 14), QTime(13, 48, 20)));
    WriteLog(QStringLiteral("Startup"));
    // One second later the stamp moves on while the tag stays 57523, because it was fixed at
    // InitLog().
    clock_.advance(1000);
    WriteLog(QStringLiteral("Température 21,5 °C"));

    // The literal is split before the C, which would otherwise be read as another hex digit of
    // \xb0.
    QCOMPARE(contentsOf(LogFilePath()),
             QByteArray("14/03/26 13:48:20\t[57523] Startup\r\n"
                        "14/03/26 13:48:21\t[57523] Temp\xc3\xa9rature 21,5 \xc2\xb0"
                        "C\r\n"));
}

// A log removed while the program runs must come back with the next line, holding that line only.
void tst_DiagnosticLog::deletedFileIsCreatedAgain() {
    InitLog({MonitorTag, QStringLiteral("unused"), &clock_});
    WriteLog(QStringLiteral("before"));
    QVERIFY(QFile::remove(LogFilePath()));

    WriteLog(QStringLiteral("after"));

    QCOMPARE(contentsOf(LogFilePath()),
             LogLine(clock_.now(), MonitorTag, QStringLiteral("after")).toUtf8());
}

void tst_DiagnosticLog::uncreatableFolderFallsBack_data() {
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("updateLog");

    QTest::newRow("program folder") << "program/Ventaro.log"
                                    << "program/update.log";
    QTest::newRow("current folder") << "Ventaro.log"
                                    << "update.log";
}

void tst_DiagnosticLog::uncreatableFolderFallsBack() {
    QFETCH(QString, fallback);
    // A fallback with a slash is made absolute and its folder created; a bare name is left alone
    // and lands in the current folder set by init().
    QFETCH(QString, updateLog);
    // The monitor passes an absolute path, the service manager a bare name.
    if (fallback.contains(u'/')) {
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("program")));
        fallback = dir_->filePath(fallback);
        updateLog = dir_->filePath(updateLog);
    }
    blockDataFolder();

    InitLog({MonitorTag, fallback, &clock_});
    WriteLog(QStringLiteral("Startup"));

    // When the data folder cannot be made, both logs move: the update log goes beside the
    // fallback.
    QCOMPARE(LogFilePath(), fallback);
    QCOMPARE(UpdateLogPath(), updateLog);
    QCOMPARE(contentsOf(fallback),
             LogLine(clock_.now(), MonitorTag, QStringLiteral("Startup")).toUtf8());
}

void tst_DiagnosticLog::failedWriteIsReported_data() {
    QTest::addColumn<QString>("fallback"); // empty: the data folder works
    QTest::addColumn<bool>("logPathIsFolder");

    QTest::newRow("fallback folder missing") << "missing/Ventaro.log" << false;
    QTest::newRow("log path is a folder") << "" << true;
    QTest::newRow("disk full") << "/dev/full" << false;
}

// The caller goes on (it may be about to send an alarm e-mail); the reason
// names the file.
void tst_DiagnosticLog::failedWriteIsReported() {
    QFETCH(QString, fallback);
    QFETCH(bool, logPathIsFolder);
    if (fallback == QStringLiteral("/dev/full")) {
        if (!QFile::exists(fallback))
            QSKIP("This system has no /dev/full");
        // The device cannot seek, so Qt warns when it is opened for appending. QTest also fails
        // the test if the announced warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot call seek"));
    }
    // A folder in the place of the log file lets the data folder work while opening the log fails.
    if (logPathIsFolder)
        QVERIFY(QDir().mkpath(dataDir() + QStringLiteral("Ventaro.log")));
    if (!fallback.isEmpty())
        blockDataFolder();

    QStringList reported;
    // An absolute fallback such as /dev/full passes through absoluteFilePath() unchanged; the
    // relative one ends up in the temporary directory. The callback refers to a local list, so a
    // later test must call InitLog() again before it writes.
    InitLog({MonitorTag, QDir(dir_->path()).absoluteFilePath(fallback), &clock_,
             [&reported](const QString& reason) { reported.append(reason); }});
    WriteLog(QStringLiteral("Startup"));
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.at(0).contains(LogFilePath()), qPrintable(reported.at(0)));
}

// A disk that stays full must not raise a report per line; one that filled
// up again after room was made is news again.
void tst_DiagnosticLog::lostLinesAreReportedOncePerOutage() {
    const QString path = dataDir() + QStringLiteral("Ventaro.log");
    QVERIFY(QDir().mkpath(path));
    QStringList reported;
    InitLog({MonitorTag, QString(), &clock_,
             [&reported](const QString& reason) { reported.append(reason); }});
    // Both lines are lost, but only the first raises a report.
    WriteLog(QStringLiteral("Sending email to anna@example.com"));
    WriteLog(QStringLiteral("PC off"));
    QCOMPARE(reported.size(), 1);

    // With the folder gone the next line can be written, and that success ends the outage without
    // a report of its own.
    QVERIFY(QDir(path).removeRecursively());
    WriteLog(QStringLiteral("PC off"));
    QVERIFY(QFile::exists(path));
    WriteLog(QStringLiteral("PC off"));
    QCOMPARE(reported.size(), 1);

    // Blocking the path again starts a second outage, which must bring the count to two.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    WriteLog(QStringLiteral("PC off"));
    QCOMPARE(reported.size(), 2);
}

// Each writer holds back until it reads a line from standard input, so starting and releasing are
// separate steps that make the writes overlap.
void tst_DiagnosticLog::concurrentWritersKeepEveryLineWhole() {
    constexpr int LinesPerWriter = 2000;
    const QStringList tags{QStringLiteral("[first] "), QStringLiteral("[second] ")};
    QProcess writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w].start(QStringLiteral(DIAGNOSTIC_LOG_WRITER),
                         {tags[w], QString::number(LinesPerWriter)});
        QVERIFY2(writers[w].waitForStarted(), qPrintable(writers[w].errorString()));
    }
    // Both are loaded and waiting; release them together.
    for (QProcess& writer : writers) {
        writer.write("go\n");
        QVERIFY(writer.waitForBytesWritten(-1));
    }
    for (QProcess& writer : writers) {
        QVERIFY(writer.waitForFinished(-1));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
    }

    const QString text = QString::fromUtf8(contentsOf(dataDir() + QStringLiteral("Ventaro.log")));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // The text ends with a line break, so the split leaves an empty last element, which is removed
    // before counting 4000 lines.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    QCOMPARE(lines.size(), 2 * LinesPerWriter);
    // The writers stamp their lines from a FakeClock of their own that is not moved, so a fresh
    // one here gives the same time.
    const QDateTime now = FakeClock().now();
    for (const QString& tag : tags) {
        QStringList written;
        QStringList expected;
        // The last two characters, \r\n, are cut off because the split removed them from the lines
        // read back.
        for (int i = 0; i < LinesPerWriter; ++i)
            expected.append(LogLine(now, tag, WriterMessage(i)).chopped(2));
        for (const QString& line : std::as_const(lines)) {
            // The tab before the tag ties the match to the origin column.
            if (line.contains(u'\t' + tag))
                written.append(line);
        }
        // Comparing whole lists catches torn, lost, doubled and reordered lines of one writer; how
        // the two writers interleave is left open.
        QCOMPARE(written, expected);
    }
}

// Creates a QCoreApplication but needs no display, so the test can run on a machine without a
// screen.
QTEST_GUILESS_MAIN(tst_DiagnosticLog)
#include "tst_DiagnosticLog.moc"

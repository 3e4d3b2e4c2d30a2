// The stamp the autosave compares to tell whether a file is still the one it
// wrote: any change of the file's content gives another stamp, even one that
// keeps its size and puts its modification time back.

#include "platform/FileAppend.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool Write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

std::optional<struct stat> StatusOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

qint64 ChangeNs(const struct stat& status) {
    return qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
}

// Whether a change made now carries a later change time than `then`: file
// systems keep time in ticks, and a change within the tick of another could
// not be told from it by any stamp.
bool ClockHasMovedOn(const QString& probe, const struct stat& then) {
    const std::optional<struct stat> now =
        Write(probe, "tick", QIODevice::WriteOnly) ? StatusOf(probe) : std::nullopt;
    return now && ChangeNs(*now) > ChangeNs(then);
}

} // namespace

class tst_FileAppend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aChangeInPlaceGivesAnotherStamp_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("sameStamp");

        QTest::newRow("untouched") << "" << true;
        QTest::newRow("read") << "read" << true;
        QTest::newRow("same-size overwrite") << "overwrite" << false;
        QTest::newRow("overwrite, modification time set back") << "overwrite, set back" << false;
    }

    void aChangeInPlaceGivesAnotherStamp() {
        QFETCH(QString, change);
        QFETCH(bool, sameStamp);
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("AutoSave.log"));
        QVERIFY(Write(path, "16/12/26 10:00:00; 21.5; 48.0\r\n", QIODevice::WriteOnly));
        const std::optional<struct stat> written = StatusOf(path);
        const std::optional<FileStamp> before = StampOf(path);
        QVERIFY(written && before);
        QTRY_VERIFY_WITH_TIMEOUT(
            ClockHasMovedOn(scratch.filePath(QStringLiteral("probe")), *written), 5000);

        if (change == u"read") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().isEmpty());
        }
        if (change.startsWith(u"overwrite"))
            QVERIFY(Write(path, "16/12/26 10:00:00; 99.9; 99.9\r\n", QIODevice::ReadWrite));
        if (change.endsWith(u"set back")) {
            const timespec times[2] = {{0, UTIME_OMIT}, written->st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }

        const std::optional<FileStamp> after = StampOf(path);
        QVERIFY(after);
        QCOMPARE(after->inode, before->inode);
        QCOMPARE(after->size, before->size);
        QCOMPARE(*after == *before, sameStamp);
    }
};

QTEST_GUILESS_MAIN(tst_FileAppend)
#include "tst_FileAppend.moc"

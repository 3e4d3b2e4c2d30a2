// The autosave at each tick: only the new lines while the file is still the
// one written at the last tick, the whole file otherwise; the file always
// ends up as a full save would have written it.

#include "monitor/display/AutoSaveWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A memo of its own: lines appended, cleared.
struct Memo {
    // Each entry already ends in its own CRLF, so joining them with nothing between gives the
    // memo's text as the file should hold it.
    QList<QByteArray> lines;
    // Rises with each clear(), so lines that start again from nothing can be told from lines added
    // to the old ones even when their number fits both.
    quint64 generation = 0;

    void add(const char* line) { lines.append(QByteArray(line) + "\r\n"); }
    void clear() {
        lines.clear();
        ++generation;
    }
    QByteArray text() const { return lines.join(); }
    // The lambda holds a pointer to this memo and reads the lines when it is called, so the
    // contents must not outlive the memo. The range is half open: from 2 to 3 gives the third line
    // alone.
    MemoContents contents() const {
        return {generation, lines.size(),
                [this](qint64 from, qint64 to) { return lines.mid(from, to - from).join(); }};
    }
};

// A file that can't be opened reads as "(missing)", so a comparison fails visibly instead of
// passing for an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class tst_AutoSaveWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "change" names what happens between two saves by the same writer, and "way" is how the
    // second save must reach the file, which secondTick() tells from the file's stamp.
    void secondTick_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("way"); // append, rewrite or none

        QTest::newRow("lines added") << "add"
                                     << "append";
        QTest::newRow("nothing new") << ""
                                     << "none";
        QTest::newRow("header changed") << "header"
                                        << "rewrite";
        QTest::newRow("memo cleared") << "clear"
                                      << "rewrite";
        QTest::newRow("memo cleared, then more lines than before") << "clear and grow"
                                                                   << "rewrite";
        QTest::newRow("file removed") << "remove"
                                      << "rewrite";
        QTest::newRow("file replaced") << "replace"
                                       << "rewrite";
        QTest::newRow("file shortened") << "shorten"
                                        << "rewrite";
        QTest::newRow("file written by another") << "foreign"
                                                 << "rewrite";
        QTest::newRow("another file chosen") << "path"
                                             << "rewrite";
    }

    void secondTick() {
        QFETCH(QString, change);
        QFETCH(QString, way);
        QTemporaryDir scratch;
        QString path = scratch.filePath(QStringLiteral("AutoSave.log"));
        QByteArray header = "Temperatura/Umidità\r\nData/Ora\tTemperatura\tUmidità\r\n";
        Memo memo;
        memo.add("16/12/26 10:00:00; 21.5; 48.0");
        memo.add("16/12/26 10:00:01; 21.6; 48.1");
        AutoSaveWriter writer;
        QCOMPARE(writer.save(path, header, memo.contents()), std::nullopt);
        QCOMPARE(ReadAll(path), header + memo.text());

        // Every row starts with one unsaved line; the branches below then alter the memo, the
        // header, the path or the file on disk.
        memo.add("16/12/26 10:00:02; 21.7; 48.2");
        if (change == u"header")
            header = "Temperature/Humidity\r\nDate/Time\tTemperature\tHumidity\r\n";
        // Takes both rows that clear. With one line left, the memo is now shorter than the two
        // lines the file holds.
        if (change.startsWith(u"clear")) {
            memo.clear();
            memo.add("16/12/26 11:00:00; 19.0; 40.0");
        }
        // As many lines as the file holds and more: only the memo's run shows they are new.
        if (change == u"clear and grow") {
            // Three lines against the two in the file: by count alone this would look like one
            // line to append.
            memo.add("16/12/26 11:00:01; 19.1; 40.1");
            memo.add("16/12/26 11:00:02; 19.2; 40.2");
        }
        if (change == u"remove")
            QVERIFY(QFile::remove(path));
        if (change == u"replace") {
            // The other file is made while the first still exists, so the two can't share an
            // inode. The first is removed before the rename because QFile::rename does not
            // overwrite.
            QFile other(path + QStringLiteral(".other"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(header + memo.lines.first());
            other.close();
            QVERIFY(QFile::remove(path) && QFile::rename(other.fileName(), path));
        }
        if (change == u"shorten")
            QVERIFY(QFile::resize(path, header.size()));
        // Still the same file with the same inode, only longer than the writer left it.
        if (change == u"foreign") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("a line of someone else's\r\n");
        }
        if (change == u"path")
            path = scratch.filePath(QStringLiteral("Chosen.txt"));
        // Takes back the line added above without going through clear(), so the generation stays
        // and the memo is exactly what was saved.
        if (change.isEmpty())
            memo.lines.removeLast();
        // Taken after the change and right before the save, so that whatever differs afterwards is
        // the save's doing.
        const std::optional<FileStamp> before = StampOf(path);

        QCOMPARE(writer.save(path, header, memo.contents()), std::nullopt);
        QCOMPARE(ReadAll(path), header + memo.text());
        const std::optional<FileStamp> after = StampOf(path);
        QVERIFY(after);
        if (way == u"none")
            QCOMPARE(after, before);
        if (way == u"append") {
            QCOMPARE(after->inode, before->inode);
            // The one new line is 29 characters and its CRLF, 31 bytes; a larger growth would mean
            // that old lines were written again.
            QCOMPARE(after->size, before->size + 31);
        }
        // A rewrite puts a new file in the old one's place, hence another inode. Without a stamp
        // from before there is nothing to compare.
        if (way == u"rewrite" && before)
            QVERIFY(after->inode != before->inode);
    }

    void aFailedAppendIsReportedAndTheNextTickRewrites() {
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("AutoSave.log"));
        Memo memo;
        memo.add("16/12/26 10:00:00; 21.5; 48.0");
        AutoSaveWriter writer;
        QCOMPARE(writer.save(path, "H\r\n", memo.contents()), std::nullopt);
        // A file that can no longer be opened for writing (root writes
        // through any mode bits, so the way in is taken instead).
        QVERIFY(QFile::remove(path));
        // A directory under the file's name can't be opened for writing by any user.
        QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("AutoSave.log")));
        memo.add("16/12/26 10:00:01; 21.6; 48.1");
        QVERIFY(writer.save(path, "H\r\n", memo.contents()).has_value());
        QVERIFY(QDir(scratch.path()).rmdir(QStringLiteral("AutoSave.log")));
        // The same writer goes on after its failure, and the path is free again. The file must
        // come back with the header and both lines, including the one whose save failed.
        QCOMPARE(writer.save(path, "H\r\n", memo.contents()), std::nullopt);
        QCOMPARE(ReadAll(path), "H\r\n" + memo.text());
    }
};

QTEST_GUILESS_MAIN(tst_AutoSaveWriter)
#include "tst_AutoSaveWriter.moc"

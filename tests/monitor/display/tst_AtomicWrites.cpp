// Every file the program replaces (the autosave and "Salva con nome", the
// settings file, the bitmap export) is, whenever the program dies, either
// the old whole content or the new one: a writer is killed again and again
// in the middle of its work.

#include "WriterGenerations.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Rounds = 25;

int GenerationIn(const QString& kind, const QString& path) {
    if (kind == QStringLiteral("log"))
        return WriterGenerations::InLog(path);
    if (kind == QStringLiteral("bitmap"))
        return WriterGenerations::InBitmap(path);
    return WriterGenerations::InSettings(path);
}

} // namespace

class tst_AtomicWrites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aKilledWriterLeavesAWholeFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("autosave and Salva con nome") << QStringLiteral("log");
        QTest::newRow("settings file") << QStringLiteral("settings");
        QTest::newRow("bitmap export") << QStringLiteral("bitmap");
    }

    void aKilledWriterLeavesAWholeFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        int lastDone = 0;
        for (int round = 0; round < Rounds; ++round) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(QStringLiteral(ATOMIC_WRITER),
                         {kind, path, QString::number(lastDone + 1)});
            // The kill lands wherever the next write has got to by then.
            const int generations = QRandomGenerator::global()->bounded(1, 4);
            for (int done = 0; done < generations;) {
                QVERIFY2(writer.canReadLine() || writer.waitForReadyRead(30000),
                         qPrintable(writer.errorString()));
                while (writer.canReadLine() && done < generations) {
                    lastDone = writer.readLine().trimmed().toInt();
                    ++done;
                }
            }
            writer.kill();
            QVERIFY(writer.waitForFinished(30000));
            // The settings' lock file the killed writer may leave behind is
            // taken for stale only after 30 seconds; what is tried here is
            // the file itself.
            QFile::remove(path + QStringLiteral(".lock"));
            while (writer.canReadLine())
                lastDone = writer.readLine().trimmed().toInt();

            const int found = GenerationIn(kind, path);
            QVERIFY2(found == lastDone || found == lastDone + 1,
                     qPrintable(QStringLiteral("round %1: the file holds generation %2 after "
                                               "generation %3 was reported done")
                                    .arg(round)
                                    .arg(found)
                                    .arg(lastDone)));
            lastDone = found;
        }
    }
};

QTEST_GUILESS_MAIN(tst_AtomicWrites)
#include "tst_AtomicWrites.moc"

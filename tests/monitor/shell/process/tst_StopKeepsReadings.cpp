// The real monitor, run as the service runs it, told to stop by a signal
// while it acquires: every reading it took is in the autosave file.

#include "HeadlessMonitor.h"
#include "LoopbackPorts.h"
#include "MetricsScrape.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include <csignal>

namespace {

constexpr int Readings = 30;

// A sensor that sends `Readings` reports 20 ms apart, then nothing.
QString WriteScenario(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("device product=\"Pellago RH\" vid=04D8 pid=003F input=65 output=65 pace=20\n");
    for (int i = 0; i < Readings; ++i)
        file.write(QStringLiteral("report 08 %1 00 12 C4 00 01 00\n")
                       .arg(QString::number(0xA0 + i, 16).toUpper())
                       .toLatin1());
    return path;
}

} // namespace

class tst_StopKeepsReadings : public QObject {
    Q_OBJECT

    QNetworkAccessManager network_;

    // How many readings the monitor has taken, by its metrics; -1 before it answers.
    int readingsTaken(quint16 port) {
        const QByteArray value = MetricSample(network_, port, "ventaro_readings_total");
        return value.isEmpty() ? -1 : value.toInt();
    }

private Q_SLOTS:
    void theReadingsSinceTheLastTickReachTheFile_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void theReadingsSinceTheLastTickReachTheFile() {
        QFETCH(int, signal);
        const QString dataDir = qEnvironmentVariable("VENTARO_DATA_DIR");
        QVERIFY(!dataDir.isEmpty());
        const QString autosave = QDir(dataDir).filePath(QStringLiteral("AutoSave.log"));
        QFile::remove(autosave);
        const quint16 port = FreeLoopbackPort();
        {
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("Norvane"), QStringLiteral("Ventaro"));
            settings.clear();
            settings.setValue(QStringLiteral("AutoStartMonitor"), 1);
            settings.setValue(QStringLiteral("AutoSaveLog"), 1);
            settings.setValue(QStringLiteral("AutoSaveLog_min"), QStringLiteral("5"));
            settings.setValue(QStringLiteral("AutoUpdate"), 0);
            settings.setValue(QStringLiteral("metrics_listen"),
                              QStringLiteral("127.0.0.1:%1").arg(port));
        }
        const QString scenario =
            WriteScenario(QDir::current().filePath(QStringLiteral("stop.scenario")));
        QVERIFY(!scenario.isEmpty());

        QProcess monitor;
        StartHeadlessMonitor(monitor, QStringLiteral(VENTARO_MONITOR), scenario);
        QVERIFY(monitor.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(readingsTaken(port), Readings, 30000);
        QVERIFY(!QFile::exists(autosave));

        QCOMPARE(::kill(pid_t(monitor.processId()), signal), 0);
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QFile file(autosave);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Two header lines, one per reading, and the end of the last line.
        QCOMPARE(lines.size(), 2 + Readings + 1);
    }
};

QTEST_GUILESS_MAIN(tst_StopKeepsReadings)
#include "tst_StopKeepsReadings.moc"

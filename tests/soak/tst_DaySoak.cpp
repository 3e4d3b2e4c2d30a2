// One simulated day of the soak, one reading a second through the real
// window and reading path: every limit crossing and every recovery has its
// e-mail at the local SMTP server, the autosave file holds every reading,
// and the window is still acquiring at the end.

#include "MonitorFixture.h"
#include "Soak.h"
#include "WindowPart.h"
#include "monitor/display/MeasurementLog.h"
#include "monitor/sensor/Acquisition.h"

#include <QFile>
#include <QTest>

namespace {

constexpr qint64 DayOfReadings = 24 * 3600;

// Where the autosave file first differs from its header followed by one
// line per reading, in the readings' order; empty when it does not.
QString FirstDifference(const QByteArray& saved, Soak& soak, qint64 readings) {
    QList<QByteArray> lines = saved.split('\n');
    if (lines.size() < 3 || !lines.takeLast().isEmpty())
        return QStringLiteral("no header, or a last line without its end");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].endsWith('\r'))
            return QStringLiteral("line %1 does not end with CR LF").arg(i + 1);
    }
    if (!lines[0].startsWith(';') || !lines[1].startsWith(';'))
        return QStringLiteral("the header is not the file's first two lines");
    if (lines.size() - 2 != readings)
        return QStringLiteral("%1 reading lines for %2 readings")
            .arg(lines.size() - 2)
            .arg(readings);
    for (qint64 i = 0; i < readings; ++i) {
        const QByteArray stamp =
            soak.readingAt(i).toString(QStringLiteral("dd/MM/yy HH:mm:ss; ")).toUtf8();
        if (!lines[2 + i].startsWith(stamp))
            return QStringLiteral("reading %1 was saved as \"%2\", not at %3")
                .arg(i)
                .arg(QString::fromUtf8(lines[2 + i].trimmed()), QString::fromUtf8(stamp));
    }
    return {};
}

} // namespace

class tst_DaySoak : public QObject {
    Q_OBJECT

private slots:
    void aDayKeepsEveryReadingAndAnswersEveryLimitEvent() {
        Soak soak(1);
        QString error;
        QVERIFY2(soak.start(&error), qPrintable(error));

        soak.play([](const SoakFigures&) {});
        const SoakFigures figures = soak.figures();

        QVERIFY2(figures.faults.isEmpty(), qPrintable(figures.faults.join(u'\n')));
        QCOMPARE(figures.readings, DayOfReadings);
        // The day leaves both limits, and every event had its e-mail.
        QVERIFY(figures.crossingsAbove > 0);
        QVERIFY(figures.crossingsBelow > 0);
        QVERIFY2(figures.missingMails.isEmpty(), qPrintable(figures.missingMails.join(u'\n')));
        QVERIFY2(figures.unexpectedMails.isEmpty(),
                 qPrintable(figures.unexpectedMails.join(u'\n')));
        QCOMPARE(figures.alarmMails, figures.crossingsAbove + figures.crossingsBelow);
        QCOMPARE(figures.returnMails, figures.recoveries);

        QFile saved(PartOf<MeasurementLog>(soak.monitor().form()).autoSavePath());
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.errorString()));
        QCOMPARE(FirstDifference(saved.readAll(), soak, figures.readings), QString());
        QVERIFY(PartOf<Acquisition>(soak.monitor().form()).isAcquiring());
    }
};

QTEST_MAIN(tst_DaySoak)
#include "tst_DaySoak.moc"

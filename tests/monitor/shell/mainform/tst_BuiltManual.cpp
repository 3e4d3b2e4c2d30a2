/*
 * Checks the PDF manual the build left at a path compiled in as a macro: one test reads its bytes
 * for signature, end marker and page count, the other sets its file time against that of its
 * source text.
 */
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

// The manual "Manuale" opens is typeset by the build beside the monitor.
class BuiltManualTest : public QObject {
    Q_OBJECT

private slots:
    void liesBesideTheMonitorAsAWholePdf() {
        QFile manual(QStringLiteral(VENTARO_BUILT_MANUAL));
        QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
        const QByteArray pdf = manual.readAll();
        QVERIFY2(pdf.startsWith("%PDF-"), pdf.left(16).constData());
        // Trimmed first, as a line break may follow the end marker; a file cut off while being
        // written lacks the marker.
        QVERIFY2(pdf.trimmed().endsWith("%%EOF"), "the PDF is cut short");
        // One page object each; the page tree's own is /Type /Pages.
        const qsizetype pages =
            QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b")));
        QVERIFY2(pages >= 5, qPrintable(QStringLiteral("%1 pages").arg(pages)));
    }

    void isTypesetAgainWhenTheTextChanges() {
        const QFileInfo manual(QStringLiteral(VENTARO_BUILT_MANUAL));
        const QFileInfo source(QStringLiteral(VENTARO_MANUAL_SOURCE));
        QVERIFY2(manual.exists(), qPrintable(manual.filePath()));
        // Equal times pass.
        QVERIFY2(manual.lastModified() >= source.lastModified(),
                 "the manual is older than its text");
    }
};

QTEST_GUILESS_MAIN(BuiltManualTest)
#include "tst_BuiltManual.moc"

/*
 * Checks how XdgShell tells whether the desktop has an application for a MIME type. A shell script
 * named xdg-mime is written into a temporary folder, and that folder goes first on PATH for the
 * class to find. Each data row gives the script's body, the type asked for and the answer
 * expected. PATH belongs to the whole process, so cleanup() puts the saved value back after every
 * test.
 */
#include "platform/XdgShell.h"

#include <QtTest>

// Only the query is exercised: opening and starting would reach the real
// desktop. A stand-in xdg-mime first on PATH answers the query.
class tst_XdgShell : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qputenv("PATH", savedPath_); }

    void hasApplicationFor_data();
    void hasApplicationFor();
    void noApplicationWithoutXdgMime();

private:
    void installXdgMime(const QByteArray& body);

    const QByteArray savedPath_ = qgetenv("PATH");
    QTemporaryDir bin_;
};

// All rows share bin_, so Truncate replaces the previous row's script. PATH is built from
// savedPath_ rather than from its current value, so repeated calls do not pile up folders.
void tst_XdgShell::installXdgMime(const QByteArray& body) {
    QFile script(bin_.filePath(QStringLiteral("xdg-mime")));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\n" + body + '\n');
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + savedPath_);
}

void tst_XdgShell::hasApplicationFor_data() {
    QTest::addColumn<QByteArray>("xdgMime");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<bool>("expected");

    // For any other query the script prints nothing and still exits with 0, so "not registered"
    // tests an empty answer, not a failed command.
    const QByteArray pdfOnly = R"(if [ "$1 $2 $3" = "query default application/pdf" ]; then
    echo org.gnome.Evince.desktop
fi)";
    QTest::newRow("registered") << pdfOnly << "application/pdf" << true;
    QTest::newRow("not registered") << pdfOnly << "application/x-unknown" << false;
    QTest::newRow("blank answer") << QByteArray("echo '  '") << "application/pdf" << false;
    QTest::newRow("failure with output")
        << QByteArray("echo org.gnome.Evince.desktop; exit 1") << "application/pdf" << false;
}

void tst_XdgShell::hasApplicationFor() {
    QFETCH(QByteArray, xdgMime);
    QFETCH(QString, mimeType);
    QFETCH(bool, expected);

    installXdgMime(xdgMime);
    QCOMPARE(XdgShell().hasApplicationFor(mimeType), expected);
}

void tst_XdgShell::noApplicationWithoutXdgMime() {
    // With an empty folder as the whole of PATH no xdg-mime can be found, and the answer must be a
    // plain no.
    const QTemporaryDir emptyBin;
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    QVERIFY(!XdgShell().hasApplicationFor(QStringLiteral("application/pdf")));
}

QTEST_GUILESS_MAIN(tst_XdgShell)
#include "tst_XdgShell.moc"

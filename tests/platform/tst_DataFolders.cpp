/*
 * Changes environment variables and compares the paths DataFolders then returns. XDG_CONFIG_HOME
 * must be set before the program starts, and XDG_DATA_HOME too unless it runs as root, because the
 * expected paths are built from them. The tests share one process environment, so a value changed
 * by one is seen by the next unless it is put back.
 */
#include "platform/DataFolders.h"

#include <QtTest>

#include <pwd.h>
#include <unistd.h>

class tst_DataFolders : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row as well. If the variable was unset at the start, this leaves it
    // set but empty, which the "empty override" row expects to act like unset.
    void cleanup() { qputenv("VENTARO_DATA_DIR", savedDataDir_); }

    void commonDataDir_data();
    void commonDataDir();
    void settingsFileFollowsConfigHome();
    void settleHomeFillsOnlyAMissingHome();

private:
    const QByteArray savedDataDir_ = qgetenv("VENTARO_DATA_DIR");
};

void tst_DataFolders::commonDataDir_data() {
    QTest::addColumn<QByteArray>("override"); // null: not set at all
    QTest::addColumn<QString>("expected");

    const QString ownDefault = geteuid() == 0 ? QStringLiteral("/var/lib/Norvane/Ventaro/")
                                              : qEnvironmentVariable("XDG_DATA_HOME") +
                                                    QStringLiteral("/Norvane/Ventaro/");
    QTest::newRow("override") << QByteArray("/srv/ventaro") << "/srv/ventaro/";
    QTest::newRow("override with slash") << QByteArray("/srv/ventaro/") << "/srv/ventaro/";
    // Empty but not null, so isNull() is false and the variable is really set, to nothing.
    QTest::newRow("empty override") << QByteArray("") << ownDefault;
    QTest::newRow("no override") << QByteArray() << ownDefault;
}

void tst_DataFolders::commonDataDir() {
    QFETCH(QByteArray, override);
    QFETCH(QString, expected);

    if (override.isNull())
        qunsetenv("VENTARO_DATA_DIR");
    else
        qputenv("VENTARO_DATA_DIR", override);
    QCOMPARE(DataFolders::commonDataDir(), expected);
}

void tst_DataFolders::settingsFileFollowsConfigHome() {
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(!configHome.isEmpty());
    QCOMPARE(DataFolders::settingsFile(), configHome + QStringLiteral("/Norvane/Ventaro.conf"));
}

void tst_DataFolders::settleHomeFillsOnlyAMissingHome() {
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", "/somewhere/else");
    DataFolders::settleHome();
    QCOMPARE(qgetenv("HOME"), QByteArray("/somewhere/else"));

    qunsetenv("HOME");
    DataFolders::settleHome();
    // The expected folder is the passwd entry of the effective user, not the real one.
    QCOMPARE(qgetenv("HOME"), QByteArray(getpwuid(geteuid())->pw_dir));
    qputenv("HOME", saved);
}

QTEST_GUILESS_MAIN(tst_DataFolders)
#include "tst_DataFolders.moc"

#include "platform/DataFolders.h"

#include <QtTest>

#include <pwd.h>
#include <unistd.h>

class tst_DataFolders : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qputenv("VENTARO_DATA_DIR", savedDataDir_); }

    void commonDataDir_data();
    void commonDataDir();
    void settingsFileFollowsConfigHome();
    void invokingUserSettingsFile_data();
    void invokingUserSettingsFile();
    void settleHomeFillsOnlyAMissingHome();
    void unitDirectory();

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

void tst_DataFolders::invokingUserSettingsFile_data() {
    QTest::addColumn<QByteArray>("pkexecUid"); // null: not set
    QTest::addColumn<QByteArray>("sudoUid");
    QTest::addColumn<uint>("invoker"); // whose home is expected when raised

    QTest::newRow("not raised") << QByteArray() << QByteArray() << uint(geteuid());
    QTest::newRow("pkexec") << QByteArray("65534") << QByteArray() << 65534u;
    QTest::newRow("sudo") << QByteArray() << QByteArray("65534") << 65534u;
    QTest::newRow("pkexec before sudo") << QByteArray("65534") << QByteArray("0") << 65534u;
    QTest::newRow("not a number") << QByteArray("nobody") << QByteArray() << uint(geteuid());
}

void tst_DataFolders::invokingUserSettingsFile() {
    QFETCH(QByteArray, pkexecUid);
    QFETCH(QByteArray, sudoUid);
    QFETCH(uint, invoker);

    const auto set = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("PKEXEC_UID", pkexecUid);
    set("SUDO_UID", sudoUid);
    const passwd* entry = getpwuid(invoker);
    // Only root was raised; anyone else keeps their own settings.
    const QString expected =
        geteuid() == 0 && invoker != geteuid() && entry
            ? QFile::decodeName(entry->pw_dir) + QStringLiteral("/.config/Norvane/Ventaro.conf")
            : DataFolders::settingsFile();
    QCOMPARE(DataFolders::invokingUserSettingsFile(), expected);
    qunsetenv("PKEXEC_UID");
    qunsetenv("SUDO_UID");
}

void tst_DataFolders::settleHomeFillsOnlyAMissingHome() {
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", "/somewhere/else");
    DataFolders::settleHome();
    QCOMPARE(qgetenv("HOME"), QByteArray("/somewhere/else"));

    qunsetenv("HOME");
    DataFolders::settleHome();
    QCOMPARE(qgetenv("HOME"), QByteArray(getpwuid(geteuid())->pw_dir));
    qputenv("HOME", saved);
}

void tst_DataFolders::unitDirectory() {
    qunsetenv("VENTARO_UNIT_DIR");
    QCOMPARE(DataFolders::unitDirectory(), QStringLiteral("/etc/systemd/system/"));
    qputenv("VENTARO_UNIT_DIR", "/tmp/units");
    QCOMPARE(DataFolders::unitDirectory(), QStringLiteral("/tmp/units/"));
    qunsetenv("VENTARO_UNIT_DIR");
}

QTEST_GUILESS_MAIN(tst_DataFolders)
#include "tst_DataFolders.moc"

/*
 * Checks SettingsStore and the key its open() returns against a real INI file in a temporary
 * folder. Values go in through one side and are read back through the other: plain QSettings
 * plants raw values for the key to read, and what the key writes is read again by a newly opened
 * key, from the raw bytes or from the file modes. The tests share the folder and one log, while
 * the settings file is removed after each of them.
 */
#include "FakeClock.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "platform/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_SettingsStore : public QObject {
    Q_OBJECT

private:
    FakeClock clock_;
    // Lives as long as the test object, so everything below it, the blocked folder of the last
    // test included, is deleted at the end of the run.
    QTemporaryDir dir_;

    // The Norvane folder does not exist at first, so in a full run the first test also needs
    // open() to create it.
    QString path() const { return dir_.filePath(QStringLiteral("Norvane/Ventaro.conf")); }
    // The local QSettings writes its changes out when it is destroyed, so the value is in the file
    // once this returns.
    void writeRaw(const QString& name, const QVariant& value) {
        QSettings raw(path(), QSettings::IniFormat);
        raw.setValue(name, value);
    }
    // Returns the permission bits only, without the file type. A failed stat gives 0, which
    // matches neither mode the tests expect, so a missing file cannot pass.
    static mode_t modeOf(const QString& path) {
        struct stat info {};
        return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
    // Reads the whole log, including what earlier tests wrote. A log that cannot be opened reads
    // as empty text.
    QString logText() const {
        QFile log(LogFilePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() { InitLog({QStringLiteral("[1] "), QString(), &clock_}); }
    // Runs after every data row too, so no row sees the value of the row before. The folder and
    // the log stay.
    void cleanup() { QFile::remove(path()); }

    void openingCreatesAnEmptyKey() {
        SettingsStore store(path());
        QVERIFY(store.open());
        QVERIFY(QFile::exists(path()));
        QSettings raw(path(), QSettings::IniFormat);
        QVERIFY(raw.allKeys().isEmpty());
    }

    // An invalid QVariant in a column means the reader must return nothing. For example, -30 reads
    // as true, -30 and "-30", while "1.5" is no whole number and so reads only as text. Bytes are
    // refused by all three readers.
    void readsTypedValues_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("asBool");
        QTest::addColumn<QVariant>("asInt");
        QTest::addColumn<QVariant>("asText");

        const QVariant none;
        QTest::newRow("one") << QVariant(1) << QVariant(true) << QVariant(1)
                             << QVariant(QStringLiteral("1"));
        QTest::newRow("zero") << QVariant(0) << QVariant(false) << QVariant(0)
                              << QVariant(QStringLiteral("0"));
        QTest::newRow("any non-zero is true")
            << QVariant(7) << QVariant(true) << QVariant(7) << QVariant(QStringLiteral("7"));
        QTest::newRow("negative") << QVariant(-30) << QVariant(true) << QVariant(-30)
                                  << QVariant(QStringLiteral("-30"));
        QTest::newRow("text abc") << QVariant(QStringLiteral("abc")) << none << none
                                  << QVariant(QStringLiteral("abc"));
        QTest::newRow("decimal text")
            << QVariant(QStringLiteral("1.5")) << none << none << QVariant(QStringLiteral("1.5"));
        // The explicit length makes the array exactly these two bytes.
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02", 2)) << none << none << none;
    }

    void readsTypedValues() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, asBool);
        QFETCH(QVariant, asInt);
        QFETCH(QVariant, asText);
        writeRaw(QStringLiteral("v"), stored);

        // The store is a temporary that is gone after this statement, so the key has to work
        // without it.
        auto key = SettingsStore(path()).open();
        QVERIFY(key);
        const auto b = key->readBool(QStringLiteral("v"));
        // An empty optional becomes an invalid QVariant, which lets one comparison cover both a
        // value and its absence.
        QCOMPARE(b ? QVariant(*b) : QVariant(), asBool);
        const auto i = key->readInt(QStringLiteral("v"));
        QCOMPARE(i ? QVariant(*i) : QVariant(), asInt);
        const auto t = key->readText(QStringLiteral("v"));
        QCOMPARE(t ? QVariant(*t) : QVariant(), asText);
    }

    // A missing name gives an empty optional, not a default such as false or 0, so callers can
    // tell "not set" from a stored zero.
    void absentValuesReadAsNothing() {
        auto key = SettingsStore(path()).open();
        QVERIFY(!key->readBool(QStringLiteral("missing")));
        QVERIFY(!key->readInt(QStringLiteral("missing")));
        QVERIFY(!key->readText(QStringLiteral("missing")));
        QVERIFY(!key->readProtected(QStringLiteral("missing")));
    }

    void wrongTypeIsLoggedByName() {
        writeRaw(QStringLiteral("lingua"), QStringLiteral("abc"));
        auto key = SettingsStore(path()).open();
        QVERIFY(!key->readInt(QStringLiteral("lingua")));
        // The count covers the whole log, so no other test may cause a line with this name.
        // Exactly one also rules out a second report of the same failed read.
        QCOMPARE(logText().count(QStringLiteral("lingua")), 1);
    }

    void valuesRoundTrip() {
        {
            // The inner scope destroys the writing key before the file is opened again for
            // reading.
            auto key = SettingsStore(path()).open();
            key->writeBool(QStringLiteral("b"), true);
            key->writeInt(QStringLiteral("i"), -12);
            // A comma separates list items in QSettings' INI format, so this text comes back whole
            // only if it is stored as a single value.
            key->writeText(QStringLiteral("t"), QStringLiteral("0.5, x"));
            // The length is needed because the first byte is zero, where a plain C string would
            // end.
            key->writeBytes(QStringLiteral("raw"), QByteArray("\0\xff", 2));
        }
        auto key = SettingsStore(path()).open();
        QCOMPARE(key->readBool(QStringLiteral("b")), std::optional<bool>(true));
        QCOMPARE(key->readInt(QStringLiteral("i")), std::optional<int>(-12));
        QCOMPARE(key->readText(QStringLiteral("t")),
                 std::optional<QString>(QStringLiteral("0.5, x")));
        QCOMPARE(key->readBytes(QStringLiteral("raw")),
                 std::optional<QByteArray>(QByteArray("\0\xff", 2)));
    }

    void protectedValues() {
        {
            auto key = SettingsStore(path()).open();
            key->writeProtected(QStringLiteral("web_pass"), QStringLiteral("s3cret"));
        }
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looks at the raw bytes, since a read through the key would return the plain secret
        // either way.
        QVERIFY(!file.readAll().contains("s3cret"));

        // Two values that writeProtected did not make: plain text is returned as it stands, while
        // bytes that cannot be unsealed give an empty string. That result is still a set optional,
        // unlike the one for a missing name.
        writeRaw(QStringLiteral("legacy"), QStringLiteral("plain"));
        writeRaw(QStringLiteral("foreign"), QByteArray("not sealed here"));
        auto key = SettingsStore(path()).open();
        QCOMPARE(key->readProtected(QStringLiteral("web_pass")),
                 std::optional<QString>(QStringLiteral("s3cret")));
        QCOMPARE(key->readProtected(QStringLiteral("legacy")),
                 std::optional<QString>(QStringLiteral("plain")));
        QCOMPARE(key->readProtected(QStringLiteral("foreign")), std::optional<QString>(QString()));
    }

    // Where the machine has no id nothing can be protected: the new secret
    // is not stored, and the old one must not stay behind as if it were
    // still the user's choice. The id is hidden from a writer of its own, in
    // a mount namespace, where this machine allows one.
    void aSecretThatCannotBeProtectedTakesTheOldOneAway() {
        {
            auto key = SettingsStore(path()).open();
            key->writeProtected(QStringLiteral("smtppass"), QStringLiteral("old"));
        }
        // An id file that does not exist needs no hiding, and one that does is covered by
        // /dev/null. sh -c takes the first argument after the script as $0, here the writer
        // program, and the rest as $@: the file, the name and the secret.
        const QString hideId =
            QStringLiteral("for id in /etc/machine-id /var/lib/dbus/machine-id; do"
                           "  [ ! -e \"$id\" ] || mount --bind /dev/null \"$id\" || exit 77; "
                           "done; exec \"$0\" \"$@\"");
        // Tries a mount namespace with a harmless command first, so that a machine without one
        // skips the test instead of failing it.
        if (QProcess::execute(QStringLiteral("unshare"),
                              {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
            QSKIP("No mount namespace here (that needs root): the machine id cannot be hidden");
        QProcess writer;
        writer.start(QStringLiteral("unshare"),
                     {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), hideId,
                      QStringLiteral(PROTECTED_VALUE_WRITER), path(), QStringLiteral("smtppass"),
                      QStringLiteral("new")});
        QVERIFY(writer.waitForFinished(30000));
        // 77 comes from the script when a mount fails. The writer itself returns 0, 1 or 2, so the
        // two cannot be confused.
        if (writer.exitCode() == 77)
            QSKIP("The machine id cannot be hidden here");
        // The writer must succeed even though it could not store the secret, because removing the
        // old value is a change that has to reach the file.
        QCOMPARE(writer.exitCode(), 0);

        auto key = SettingsStore(path()).open();
        QVERIFY(!key->contains(QStringLiteral("smtppass")));
    }

    // The file holds protected passwords: it and its folder are the owner's
    // alone, even when an earlier version left them open.
    void theFileAndItsFolderStayPrivate() {
        const QString folder = QFileInfo(path()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        writeRaw(QStringLiteral("t"), QStringLiteral("before"));
        // These flags are mode 0644; with the execute bits added for the folder it starts as 0755.
        // Both must differ from the private modes, or the checks below would prove nothing.
        const auto open =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path(), open));
        QVERIFY(QFile::setPermissions(folder,
                                      open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        // An ordinary write of an unrelated value has to be enough to tighten both modes.
        SettingsStore(path()).ScriviBool(QStringLiteral("b"), true);
        QCOMPARE(modeOf(path()), mode_t(0600));
        QCOMPARE(modeOf(folder), mode_t(0700));
    }

    void singleValueWrites() {
        SettingsStore store(path());
        store.ScriviBool(QStringLiteral("icona_temp"), false);
        store.ScriviIntero(QStringLiteral("colore_temp"), 0x0000ff);
        // Opened only after both writes, so it shows that each single write reached the store
        // without a key held by the caller.
        auto key = store.open();
        QCOMPARE(key->readBool(QStringLiteral("icona_temp")), std::optional<bool>(false));
        QCOMPARE(key->readInt(QStringLiteral("colore_temp")), std::optional<int>(0xff));
    }

    void storeThatCannotBeOpened() {
        // A folder where the file should be: nothing can open it.
        const QString blocked = dir_.filePath(QStringLiteral("blocked/Ventaro.conf"));
        QVERIFY(QDir().mkpath(blocked));
        SettingsStore store(blocked);
        QVERIFY(!store.open());
        // Taken after the failed open, so anything that open logged is left out and only the write
        // has to be silent.
        const QString logBefore = logText();
        store.ScriviBool(QStringLiteral("icona_temp"), true);
        // Skipped without a trace: the folder is left as it was.
        QVERIFY(QFileInfo(blocked).isDir());
        QVERIFY(QDir(blocked).isEmpty());
        QCOMPARE(logText(), logBefore);
    }
};

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"

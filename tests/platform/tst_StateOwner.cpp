// What root writes into a service's state folder goes to the folder's owner.

#include "platform/StateOwner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat looks at the path itself, so a link reports its own owner and not its target's. A path
// that cannot be read gives uid_t(-1), which fails the comparisons below.
uid_t OwnerOf(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

} // namespace

class tst_StateOwner : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    uid_t account_ = 0;

private Q_SLOTS:
    void initTestCase() {
        // A skip here skips the test functions too, so they can count on running as root and on
        // account_ being set.
        if (geteuid() != 0)
            QSKIP("changing an owner needs root");
        const passwd* nobody = getpwnam("nobody");
        QVERIFY(nobody);
        account_ = nobody->pw_uid;
    }

    void theFileAndItsFoldersGoToTheStateFoldersOwner() {
        const QString state = dir_.filePath(QStringLiteral("state"));
        const QString file = state + QStringLiteral("/config/Norvane/Ventaro.conf");
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.close();
        // Only the state folder changes hands here. The two folders below it and the file still
        // belong to root, so the three owners checked next can only come from the call.
        QCOMPARE(chown(QFile::encodeName(state).constData(), account_, account_), 0);
        QVERIFY(GiveToFolderOwner(state, file));
        for (const QString& path :
             {state + QStringLiteral("/config"), state + QStringLiteral("/config/Norvane"), file})
            QCOMPARE(OwnerOf(path), account_);
        // The folder above the state folder must stay with root.
        QCOMPARE(OwnerOf(dir_.path()), geteuid());
    }

    void nothingOutsideTheFolderIsGiven_data() {
        QTest::addColumn<QString>("path");
        // Each row is appended to the state folder, so ".." names the temporary folder,
        // "../beside" a sibling and "." the state folder itself.
        QTest::newRow("above") << QStringLiteral("..");
        QTest::newRow("beside") << QStringLiteral("../beside");
        QTest::newRow("the folder itself") << QStringLiteral(".");
    }
    void nothingOutsideTheFolderIsGiven() {
        QFETCH(QString, path);
        const QString state = dir_.filePath(QStringLiteral("guarded"));
        QVERIFY(QDir().mkpath(state));
        // The sibling has to exist, or the call could refuse it merely for being missing.
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("beside"))));
        QCOMPARE(chown(QFile::encodeName(state).constData(), account_, account_), 0);
        QVERIFY(!GiveToFolderOwner(state, state + u'/' + path));
        QCOMPARE(OwnerOf(dir_.path()), geteuid());
        QCOMPARE(OwnerOf(dir_.filePath(QStringLiteral("beside"))), geteuid());
    }

    // A link planted in the state folder is given itself, never its target.
    void aLinkIsNotFollowed() {
        const QString state = dir_.filePath(QStringLiteral("linked"));
        QVERIFY(QDir().mkpath(state));
        const QString target = dir_.filePath(QStringLiteral("root-only"));
        // The unnamed QFile closes at the end of the statement and leaves an empty file that
        // belongs to root.
        QFile(target).open(QIODevice::WriteOnly);
        QVERIFY(QFile::link(target, state + QStringLiteral("/Ventaro.conf")));
        QCOMPARE(chown(QFile::encodeName(state).constData(), account_, account_), 0);
        QVERIFY(GiveToFolderOwner(state, state + QStringLiteral("/Ventaro.conf")));
        QCOMPARE(OwnerOf(target), geteuid());
    }
};

QTEST_GUILESS_MAIN(tst_StateOwner)
#include "tst_StateOwner.moc"

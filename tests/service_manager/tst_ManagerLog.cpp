// The service manager's lines in the diagnostic log.

#include "FakeClock.h"
#include "FakePrompts.h"
#include "platform/DataFolders.h"
#include "service_manager/ManagerLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const Account Nobody{65534, 65534};

// A home of the account nobody, in the test's folder, beside a file only
// root may write.
class UserHome {
public:
    static std::optional<UserHome> make() {
        if (geteuid() != 0)
            return std::nullopt;
        UserHome made;
        const QByteArray home = QFile::encodeName(made.home());
        if (!made.dir_->isValid() || chmod(QFile::encodeName(made.dir_->path()), 0755) != 0 ||
            !QDir().mkpath(made.home()) || chown(home.constData(), Nobody.uid, Nobody.gid) != 0)
            return std::nullopt;
        return made;
    }

    QString home() const { return dir_->filePath(QStringLiteral("home")); }
    QString dataFolder() const { return home() + QStringLiteral("/.local/share/Norvane/Ventaro/"); }
    // Root's, 0600, in a folder of root's.
    QString rootOnlyFile() const {
        const QString path = dir_->filePath(QStringLiteral("roots"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("root's\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private:
    UserHome()
        : dir_(std::make_shared<QTemporaryDir>()) {}

    std::shared_ptr<QTemporaryDir> dir_;
};

} // namespace

class tst_ManagerLog : public QObject {
    Q_OBJECT

    FakeClock clock_;
    FakePrompts prompts_;

private Q_SLOTS:
    void linesCarryTheManagersTag() {
        InitLog(ManagerLogSetup(clock_, prompts_));
        const qint64 start = QFile(LogFilePath()).size();
        WriteLog(QStringLiteral("Install service"));
        QCOMPARE(LogFilePath(), DataFolders::commonDataDir() + QStringLiteral("Ventaro.log"));
        QFile log(LogFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        log.seek(start);
        QVERIFY(log.readAll().endsWith("\t[Ventaro_Service] Install service\r\n"));
    }

    // A log that cannot be written is told once, in a box that waits for no
    // one; the manager goes on.
    void aLostLineIsToldWithoutWaiting() {
        InitLog(ManagerLogSetup(clock_, prompts_));
        QFile::remove(LogFilePath());
        QVERIFY(QDir().mkpath(LogFilePath()));
        WriteLog(QStringLiteral("Start service"));
        WriteLog(QStringLiteral("Stop service"));
        QDir(LogFilePath()).removeRecursively();
        QCOMPARE(prompts_.shown().size(), 1);
        QVERIFY(!prompts_.shown().first().waited);
        QVERIFY(prompts_.shown().first().text.contains(LogFilePath()));
    }

    // Raised to root by a user, the manager adds its lines to the log that
    // user's monitor writes, and makes what is missing as the user.
    void aRaisedManagerWritesItsUsersLogAsTheUser() {
        const std::optional<UserHome> user = UserHome::make();
        if (!user)
            QSKIP("Acting as another account needs root");
        InitLog(ManagerLogSetup(clock_, prompts_, user->dataFolder(), Nobody));
        WriteLog(QStringLiteral("Open Autosave"));
        QCOMPARE(LogFilePath(), user->dataFolder() + QStringLiteral("Ventaro.log"));
        QFile log(LogFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("\t[Ventaro_Service] Open Autosave\r\n"));
        for (const QString& made : {user->dataFolder(), LogFilePath()})
            QCOMPARE(QFileInfo(made).ownerId(), Nobody.uid);
    }

    // A link the user put where the log goes leads nowhere the user could
    // not write: root's own files stay as they are.
    void aLinkInTheUsersFolderLeadsNowhereElse() {
        const std::optional<UserHome> user = UserHome::make();
        if (!user)
            QSKIP("Acting as another account needs root");
        const QString rootOnly = user->rootOnlyFile();
        QVERIFY(QDir().mkpath(user->dataFolder()));
        QVERIFY(chown(QFile::encodeName(user->dataFolder()).constData(), Nobody.uid, Nobody.gid) ==
                0);
        QVERIFY(QFile::link(rootOnly, user->dataFolder() + QStringLiteral("Ventaro.log")));
        prompts_.clear();
        InitLog(ManagerLogSetup(clock_, prompts_, user->dataFolder(), Nobody));
        WriteLog(QStringLiteral("Install service"));
        QFile target(rootOnly);
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("root's\n"));
        QCOMPARE(prompts_.shown().size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_ManagerLog)
#include "tst_ManagerLog.moc"

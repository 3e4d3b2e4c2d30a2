// The admin program, run as the window runs it but without pkexec: what it
// takes on its standard input, what it refuses and says, and that the
// service's files are handled as the service's account.

#include "platform/ActingAs.h"
#include "service_manager/AdminProgram.h"
#include "service_manager/ServiceAdmin.h"
#include "service_manager/ServiceUnit.h"

#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests pass the account to the program by the name "nobody" but give files to this number, so
// the two must agree on the machine.
const Account Nobody{65534, 65534};

// With the tester's own account as the service's, the tests that use it do not have to switch to
// another user. The effective uid counts, as it does for file access.
QString OwnAccountName() {
    return QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
}

// A file that cannot be opened reads as empty, just like one with nothing in it.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A code of -1 with an empty report is what admin() returns when the program did not finish in
// time.
struct Run {
    int code = -1;
    QString report;
};

} // namespace

// The tests start the real program at VENTARO_SERVICE_ADMIN, or reach it through AdminProgram. The
// units and the state that admin() works on are moved below scratch_, which lives as long as the
// whole test object; init() empties only the state folder between runs.
class tst_ServiceAdmin : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;

    QString path(const QString& name) const { return scratch_.filePath(name); }
    QString state() const { return path(QStringLiteral("state/")); }
    QString serviceSettings() const { return ServiceSettingsFile(state()); }

    // The account comes last on purpose of order: refusedWhole() keeps the first four words to
    // drop it and put another in its place.
    QStringList places(const QString& account) const {
        return {QStringLiteral("--unit-dir"),  path(QStringLiteral("units/")),
                QStringLiteral("--state-dir"), state(),
                QStringLiteral("--account"),   account};
    }

    // Closing the write channel gives the program the end of its input; without it a program that
    // reads to the end would wait until the timeout. The report is its standard error, trimmed, so
    // expected texts have no final line break.
    Run admin(const QStringList& arguments, const QByteArray& input = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VENTARO_SERVICE_ADMIN), arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished())
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }

private Q_SLOTS:
    // Runs before every row as well, so settings written by one row cannot decide the outcome of
    // the next.
    void init() { QDir(state()).removeRecursively(); }

    // Each value the service may not take is refused by name; the rest
    // arrive, and the file is the account's alone.
    void settingsRefusals_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("unknown key")
            << QByteArray("nosuch=1\n") << "Not copied: nosuch is not a setting of the monitor";
        QTest::newRow("wrong type")
            << QByteArray("lingua=two\n") << "Not copied: lingua is not a whole number";
        QTest::newRow("oversized value") << "oggetto=" + QByteArray(5000, 'x') + '\n'
                                         << "Not copied: oggetto is longer than 4096 bytes";
        // Neither value wins: the key is left out altogether, and each of its two lines gets a
        // refusal of its own.
        QTest::newRow("a second value for one key")
            << QByteArray("Tmin=1\nTmin=2\n")
            << "Not copied: Tmin is given more than once\nNot copied: Tmin is given more than once";
        QTest::newRow("the alarm's program")
            << QByteArray("programma=/home/user/mine.sh\n")
            << "Not copied: programma is set only in the service's own settings";
    }

    void settingsRefusals() {
        QFETCH(QByteArray, user);
        QFETCH(QString, refusal);
        const QString from = QStringLiteral("/home/user/.config/Norvane/Ventaro.conf");
        // icona_temp is valid in every row, so exactly one value is copied whatever the row adds.
        // The row's bytes follow in the same [General] section.
        const Run run = admin(places(OwnAccountName()) << QStringLiteral("settings") << from,
                              "[General]\nicona_temp=true\n" + user);

        QCOMPARE(run.code, 0);
        QCOMPARE(run.report,
                 QStringLiteral("Copied 1 values of %1 over %2\n").arg(from, serviceSettings()) +
                     refusal);
        // QSettings lists the keys of [General] without a group name, so a refused key that had
        // slipped through would show up here as a second entry.
        QSettings service(serviceSettings(), QSettings::IniFormat);
        QCOMPARE(service.allKeys(), QStringList(QStringLiteral("icona_temp")));
        // Qt keeps permissions as hexadecimal digits, not octal ones: 0x0070 is the group and
        // 0x0007 everyone else. The mask must find nothing, for the file and for the folder below.
        QCOMPARE(QFileInfo(serviceSettings()).permissions() & 0x0077, 0);
        QCOMPARE(QFileInfo(state()).permissions() & 0x0077, 0);
    }

    // What the program does not take at all: nothing is written.
    void refusedWhole_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("byPkexec");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("report"); // <state>: the state folder

        // "mine" is only the name under which the program reports the input; the settings
        // themselves come through standard input.
        const QStringList settings{QStringLiteral("settings"), QStringLiteral("mine")};
        const QByteArray plain = "[General]\nlingua=1\n";
        const QString usage = QStringLiteral(
            "usage: ventaro_service_admin settings NAME | install-unit MONITOR_PATH | "
            "remove-unit | autosave");
        // 256 * 1024 is 262144, the largest size taken, so this input is over by a single byte.
        QTest::newRow("one byte too many")
            << settings << QByteArray(256 * 1024 + 1, '#') << false << 1
            << "Nothing copied: mine is larger than 262144 bytes";
        QTest::newRow("no such account")
            << QStringList{QStringLiteral("--account"), QStringLiteral("no-such-account-here")}
            << plain << false << 1
            << "Nothing copied: there is no account no-such-account-here for the service";
        // With no arguments of its own the row gets the ordinary places and the step "settings
        // mine". PKEXEC_UID is what turns that into a refusal, as started by pkexec the program
        // does not let its folders be chosen.
        QTest::newRow("places moved under pkexec") << QStringList() << plain << true << 2 << usage;
        QTest::newRow("an unknown step")
            << QStringList{QStringLiteral("shell")} << plain << false << 2 << usage;
        QTest::newRow("a step without its argument")
            << QStringList{QStringLiteral("install-unit")} << plain << false << 2 << usage;
    }

    void refusedWhole() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(bool, byPkexec);
        QFETCH(int, code);
        QFETCH(QString, report);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (byPkexec)
            environment.insert(QStringLiteral("PKEXEC_UID"), QStringLiteral("1000"));
        // A row starting with --account replaces the account: mid(0, 4) keeps the two folder
        // options with their values and drops the last pair, so the option is given only once.
        QStringList all = places(OwnAccountName());
        if (arguments.value(0) == QLatin1String("--account"))
            all = all.mid(0, 4);
        all << arguments;
        // These rows name no step, so the valid one is added and the refusal can only come from
        // the account or from pkexec. The other rows bring their own step, right or wrong.
        if (arguments.isEmpty() || arguments.value(0) == QLatin1String("--account"))
            all << QStringLiteral("settings") << QStringLiteral("mine");

        const Run run = admin(all, input, environment);
        QCOMPARE(run.code, code);
        QCOMPARE(run.report, report);
        QVERIFY(!QFile::exists(serviceSettings()));
    }

    // Acting as the service's account, a link planted in its folder reads
    // and writes nothing of root's; what is written is the account's.
    void theServicesFilesAreHandledAsItsAccount() {
        if (geteuid() != 0)
            QSKIP("Acting as another account needs root");
        // QTemporaryDir makes its folder for the owner alone. The account "nobody" must be able to
        // pass through it to reach state/ below.
        QVERIFY(chmod(QFile::encodeName(scratch_.path()), 0755) == 0);
        const QString secret = path(QStringLiteral("secret.conf"));
        const QByteArray secrets = "[General]\nweb_user=root's secret\n";
        QVERIFY(Write(secret, secrets));
        // Readable by root alone, so opening it succeeds only if the program is still acting as
        // root.
        QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
        const QString folder = QFileInfo(serviceSettings()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        // The folders were made by root. Each level is handed to the account, so that the link is
        // the one thing left to stop the copy.
        for (const QString& made : {state(), state() + QStringLiteral("config"), folder})
            QVERIFY(chown(QFile::encodeName(made), Nobody.uid, Nobody.gid) == 0);
        // The link stands where the settings file belongs and leads to the secret.
        QVERIFY(QFile::link(secret, serviceSettings()));
        const QStringList copy = places(QStringLiteral("nobody"))
                                 << QStringLiteral("settings") << QStringLiteral("mine");

        const Run linked = admin(copy, "[General]\nlingua=2\n");
        QCOMPARE(linked.code, 1);
        QCOMPARE(linked.report, QStringLiteral("Nothing copied: ") + serviceSettings() +
                                    QStringLiteral(" cannot be opened"));
        QCOMPARE(ReadAll(secret), secrets);

        // Once the link is gone the same command succeeds, which shows that the refusal came from
        // the link and not from the folders. The new file must belong to the account although root
        // started the program.
        QVERIFY(QFile::remove(serviceSettings()));
        QCOMPARE(admin(copy, "[General]\nlingua=2\n").code, 0);
        QCOMPARE(QFileInfo(serviceSettings()).ownerId(), Nobody.uid);
    }

    void aFolderOfAnotherAccountIsNotTaken() {
        if (geteuid() != 0)
            QSKIP("Acting as another account needs root");
        // Made here by root, the folder does not belong to "nobody", and that alone must stop the
        // step.
        QVERIFY(QDir().mkpath(state()));
        const Run run = admin(places(QStringLiteral("nobody")) << QStringLiteral("autosave"));
        QCOMPARE(run.code, 1);
        QCOMPARE(run.report, state() + QStringLiteral(" is not a folder of the service's account"));
    }

    // The unit is written only for a monitor no one but root can replace.
    void aMonitorOfAUsersIsRefused() {
        if (geteuid() != 0)
            QSKIP("A monitor of another account's needs root to make");
        const QString monitor = path(QStringLiteral("users/Ventaro"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("users"))));
        // Any existing program will do as the monitor, since it is never started; what matters is
        // the change of owner on the next line.
        QVERIFY(QFile::copy(QStringLiteral(VENTARO_SERVICE_ADMIN), monitor));
        QVERIFY(chown(QFile::encodeName(monitor), Nobody.uid, Nobody.gid) == 0);

        const Run run =
            admin(places(OwnAccountName()) << QStringLiteral("install-unit") << monitor);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.report.startsWith(QStringLiteral("the service will not run the monitor at ") +
                                       monitor + QStringLiteral(": ")),
                 qPrintable(run.report));
        QVERIFY(!QFile::exists(path(QStringLiteral("units/")) + ServiceUnitName));
    }

    // What the window says when the admin program did not run or was not let.
    void theWindowsWayThere_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("report");

        // An empty command is how the caller says that pkexec was not found.
        QTest::newRow("no pkexec")
            << QStringList() << false
            << "pkexec is not installed: the service's setup needs it to ask for the "
               "administrator's password";
        // The shell takes the place of pkexec and ends with status 126, which must be read as a
        // refused authorization and not as a reply of the admin program.
        QTest::newRow("password refused")
            << QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                           QStringLiteral("exit 126")}
            << false << "the administrator's authorization was not given";
        // Here the program did run and refused the step in its own words, so answered is true and
        // its text is passed on unchanged, though nothing was done.
        QTest::newRow("the program's own refusal")
            << QStringList{QStringLiteral(VENTARO_SERVICE_ADMIN)} << true
            << "usage: ventaro_service_admin settings NAME | install-unit MONITOR_PATH | "
               "remove-unit | autosave";
    }

    void theWindowsWayThere() {
        QFETCH(QStringList, command);
        QFETCH(bool, answered);
        QFETCH(QString, report);
        const AdminReply reply = AdminProgram(command).run({QStringLiteral("no-such-step")});
        QVERIFY(!reply.done);
        QCOMPARE(reply.answered, answered);
        QCOMPARE(reply.report, report);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceAdmin)
#include "tst_ServiceAdmin.moc"

// The monitor's unit file, read by a real systemd: a per-user manager of the
// test's own.

#include "UserSystemd.h"
#include "platform/RootOnlyFile.h"
#include "platform/SystemdServices.h"
#include "service_manager/ServiceUnit.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owners and modes of the monitor and its folder, and of a link to it.
enum class Link { None, InRootsFolder, InTheFolder };

constexpr uid_t Root = 0;
// chown takes a bare number, so no account with this uid has to exist. The expected refusals quote
// it.
constexpr uid_t User = 65534;

} // namespace

// Test data columns travel through QVariant, which needs the type declared. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Link)

class tst_ServiceUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The list is searched for whole lines, so "RestartSec=5" would not be met by "RestartSec=50".
    // The order of the lines and any further ones are left open.
    void theUnitsLines() {
        const std::optional<QString> text = ServiceUnitText(QStringLiteral("/opt/ventaro/Ventaro"),
                                                            QStringLiteral("multi-user.target"));
        QVERIFY(text);
        const QStringList lines = text->split(u'\n');
        for (const char* line :
             {"Description=Avvia il programma \"Ventaro and Temperature Monitor\" come Servizio",
              "Type=notify",
              "NotifyAccess=main",
              "ExecStart=:\"/opt/ventaro/Ventaro\"",
              "Environment=QT_QPA_PLATFORM=offscreen",
              "WatchdogSec=30",
              "Restart=on-failure",
              "RestartSec=5",
              "WantedBy=multi-user.target",
              "User=ventaro",
              "Group=ventaro",
              "StateDirectory=ventaro",
              "StateDirectoryMode=0700",
              "Environment=VENTARO_DATA_DIR=%S/ventaro",
              "Environment=XDG_CONFIG_HOME=%S/ventaro/config",
              "UMask=0077",
              "CapabilityBoundingSet=",
              "NoNewPrivileges=yes",
              "ProtectSystem=strict",
              "ProtectHome=yes",
              "PrivateTmp=yes",
              "DevicePolicy=closed",
              "DeviceAllow=char-hidraw rw",
              "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK",
              "SystemCallFilter=@system-service"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        // It has to send e-mail and serve metrics.
        QVERIFY(!text->contains(QStringLiteral("IPAddressDeny")));
        // No placeholder for the monitor's path may be left in the finished text.
        QVERIFY(!text->contains(u'@' + QStringLiteral("MONITOR")));
    }

    // Neither a specifier nor a variable of systemd's is expanded in the path:
    // "%" is doubled, and the ":" before it leaves "$" alone.
    void theMonitorsPathAsSystemdReadsIt_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("execStart");
        QTest::newRow("plain") << "/opt/ventaro/Ventaro"
                               << "\"/opt/ventaro/Ventaro\"";
        QTest::newRow("blanks") << "/opt/my room/Ventaro"
                                << "\"/opt/my room/Ventaro\"";
        QTest::newRow("specifier") << "/opt/100%n/Ventaro"
                                   << "\"/opt/100%%n/Ventaro\"";
        QTest::newRow("variable") << "/opt/$HOME/Ventaro"
                                  << "\"/opt/$HOME/Ventaro\"";
        QTest::newRow("braced variable") << "/opt/${HOME}/Ventaro"
                                         << "\"/opt/${HOME}/Ventaro\"";
        // The path itself looks like one of the template's blanks. It must come through untouched,
        // so text that was filled in must not be searched for blanks again; otherwise
        // "default.target" would end up inside the path.
        QTest::newRow("a blank's name") << "/opt/@WANTED_BY@/Ventaro"
                                        << "\"/opt/@WANTED_BY@/Ventaro\"";
    }

    void theMonitorsPathAsSystemdReadsIt() {
        QFETCH(QString, path);
        QFETCH(QString, execStart);
        const std::optional<QString> text = ServiceUnitText(path, QStringLiteral("default.target"));
        QVERIFY(text);
        QVERIFY(text->split(u'\n').contains(QStringLiteral("ExecStart=:") + execStart));
        // The line breaks on both sides make this a match of the whole line: the real blank was
        // filled in, whatever the path contains.
        QVERIFY(text->contains(QStringLiteral("\nWantedBy=default.target\n")));
    }

    // These paths are refused outright, not escaped. In the first row the line break would end
    // ExecStart and turn the rest of the path into a directive of its own, run before the monitor.
    void pathsAUnitCannotHold_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("line break") << "/opt/ventaro\nExecStartPre=/bin/rm -rf /x/Ventaro";
        QTest::newRow("carriage return") << "/opt/ventaro\r/Ventaro";
        QTest::newRow("relative") << "ventaro/Ventaro";
        QTest::newRow("quote") << "/opt/\"ventaro\"/Ventaro";
        QTest::newRow("apostrophe") << "/opt/ventaro's/Ventaro";
        QTest::newRow("backslash") << "/opt/ventaro\\/Ventaro";
    }

    void pathsAUnitCannotHold() {
        QFETCH(QString, path);
        QVERIFY(!ServiceUnitText(path, QStringLiteral("default.target")));
    }

    // The service runs as root's whatever is at the monitor's path: only a
    // file that no one else can replace, along the path and its link, is taken.
    void onlyAMonitorRootAloneCanChange_data() {
        // The modes are octal. The file's and the folder's owner and mode vary separately, so that
        // most refusals have a single cause.
        QTest::addColumn<uid_t>("fileOwner");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<uid_t>("folderOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<Link>("link");
        QTest::addColumn<QString>("refusal"); // the end of the reason; empty: taken

        QTest::newRow("root's") << Root << 0755 << Root << 0755 << Link::None << "";
        QTest::newRow("read only") << Root << 0500 << Root << 0700 << Link::None << "";
        QTest::newRow("a user's") << User << 0755 << Root << 0755 << Link::None
                                  << "Ventaro belongs to uid 65534, not to root";
        // The group is always root's, since the test gives gid 0, and yet write permission for it
        // is refused.
        QTest::newRow("group may write") << Root << 0775 << Root << 0755 << Link::None
                                         << "Ventaro may be written by others than root";
        QTest::newRow("anyone may write") << Root << 0757 << Root << 0755 << Link::None
                                          << "Ventaro may be written by others than root";
        QTest::newRow("in a user's folder") << Root << 0755 << User << 0755 << Link::None
                                            << "folder belongs to uid 65534, not to root";
        QTest::newRow("in a folder anyone may write")
            << Root << 0755 << Root << 0777 << Link::None
            << "folder may be written by others than root";
        // The leading 1 is the sticky bit: in such a folder only root, the folder's owner or the
        // file's owner may rename or delete a file. Others can add files but not replace root's,
        // so this is taken while plain 0777 above is refused.
        QTest::newRow("in a folder like /tmp") << Root << 0755 << Root << 01777 << Link::None << "";
        // The link lies in root's folder, but the owner that counts is that of the file it leads
        // to. The reason still names the path as it was given, VentaroLink.
        QTest::newRow("a link to a user's file")
            << User << 0755 << Root << 0755 << Link::InRootsFolder
            << "VentaroLink belongs to uid 65534, not to root";
        QTest::newRow("a link to root's file")
            << Root << 0755 << Root << 0755 << Link::InRootsFolder << "";
        // The file and its folder are root's, yet the user who owns the link's folder could make
        // the link lead elsewhere.
        QTest::newRow("a link in a user's folder")
            << Root << 0755 << User << 0755 << Link::InTheFolder
            << "folder belongs to uid 65534, not to root";
    }

    void onlyAMonitorRootAloneCanChange() {
        QFETCH(uid_t, fileOwner);
        QFETCH(int, fileMode);
        QFETCH(uid_t, folderOwner);
        QFETCH(int, folderMode);
        QFETCH(Link, link);
        QFETCH(QString, refusal);
        if (geteuid() != 0)
            QSKIP("giving files to another account needs root");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(
            dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QByteArray folder = QFile::encodeName(dir.filePath(QStringLiteral("folder")));
        const QByteArray roots = QFile::encodeName(dir.filePath(QStringLiteral("roots")));
        // "roots" keeps the owner it is made with, root, as the test runs as root here. Only
        // "folder" takes the row's owner and mode.
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)) &&
                QDir().mkpath(QFile::decodeName(roots)));
        // The file sits in "folder", unless a link there leads to it.
        const QByteArray file = (link == Link::InTheFolder ? roots : folder) + "/Ventaro";
        QFile monitor(QFile::decodeName(file));
        QVERIFY(monitor.open(QIODevice::WriteOnly));
        monitor.close();
        QCOMPARE(::chown(file.constData(), fileOwner, 0), 0);
        // chmod sets the mode exactly, whereas a mode given when creating the file would be cut by
        // the umask: 0757 could become 0755 and the row would test nothing.
        QCOMPARE(::chmod(file.constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chown(folder.constData(), folderOwner, 0), 0);
        QCOMPARE(::chmod(folder.constData(), mode_t(folderMode)), 0);
        QByteArray path = file;
        if (link != Link::None) {
            // File and link are never in the same folder. InRootsFolder gives roots/VentaroLink
            // leading to folder/Ventaro; InTheFolder gives folder/VentaroLink leading to
            // roots/Ventaro.
            path = (link == Link::InTheFolder ? folder : roots) + "/VentaroLink";
            QCOMPARE(::symlink(file.constData(), path.constData()), 0);
        }

        // No value means the monitor is taken; otherwise the value is the reason. Only its end is
        // compared, because the temporary folder has a different name on every run.
        const std::optional<QString> why = NotRootOnly(QFile::decodeName(path));
        if (refusal.isEmpty())
            QVERIFY2(!why, qPrintable(why.value_or(QString())));
        else
            QVERIFY2(why && why->endsWith(refusal),
                     qPrintable(why.value_or(QStringLiteral("taken"))));
    }

    void aMonitorThatIsNotThereIsRefused() {
        QTemporaryDir dir;
        // A file that is missing counts as refused, with the system's own error text as the
        // reason, and not as one that nobody can change.
        const std::optional<QString> why = NotRootOnly(dir.filePath(QStringLiteral("Ventaro")));
        QVERIFY(why);
        QVERIFY(why->endsWith(QStringLiteral("Ventaro: No such file or directory")));
    }

    // Blanks, percent and dollar signs in the monitor's path reach systemd
    // as the one program to run.
    void systemdRunsTheProgramWhateverItsPath() {
        UserSystemd systemd;
        const QString why = systemd.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Ventaro 100% $HOME ${HOME} x"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/Ventaro");
        // The shell replaces itself with Python through exec, so the process that sends READY=1 is
        // the one systemd started. That matters because the unit accepts notifications from the
        // main process only. The long sleep keeps the service running until it is stopped below.
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // A notify service runs once its own process says it is ready.
        script.write("#!/bin/sh\nexec /usr/bin/python3 -c '"
                     "import os, socket, time\n"
                     "socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)"
                     ".sendto(b\"READY=1\", os.environ[\"NOTIFY_SOCKET\"])\n"
                     "time.sleep(1000)'\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));

        QFile unit(systemd.unitDirectory() + u'/' + ServiceUnitName);
        QVERIFY(unit.open(QIODevice::WriteOnly));
        unit.write(ServiceUnitText(program, QStringLiteral("default.target"))->toUtf8());
        unit.close();
        QVERIFY(systemd.allowSystemUnit(ServiceUnitName));
        SystemdServices services(systemd.connect(QStringLiteral("unit")));
        // The manager has to read its unit files again before it can know the one just written, so
        // this comes before the start.
        services.reload();
        QVERIFY(services.ServiceStart(ServiceUnitName));
        // With Type=notify the service does not count as running before READY=1 has arrived, so
        // the state is polled for up to 30 seconds. Reaching it proves that the script was found
        // under its full path, blanks and signs included.
        QTRY_VERIFY_WITH_TIMEOUT(services.ServiceRunning(ServiceUnitName), 30000);
        services.ServiceStop(ServiceUnitName);
        // Stopping takes time as well, so the final state is waited for in the same way.
        QTRY_COMPARE_WITH_TIMEOUT(services.ServiceGetStatus(ServiceUnitName),
                                  SystemdServices::Stopped, 30000);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceUnit)
#include "tst_ServiceUnit.moc"

// The monitor's unit file, read by a real systemd: a per-user manager of the
// test's own.

#include "UserSystemd.h"
#include "platform/SystemdServices.h"
#include "service_manager/ServiceUnit.h"

#include <QTemporaryDir>
#include <QTest>

class tst_ServiceUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theUnitsLines() {
        const std::optional<QString> text = ServiceUnitText(QStringLiteral("/opt/ventaro/Ventaro"),
                                                            QStringLiteral("multi-user.target"));
        QVERIFY(text);
        const QStringList lines = text->split(u'\n');
        for (const char* line :
             {"Description=Avvia il programma \"Ventaro and Temperature Monitor\" come Servizio",
              "Type=notify", "NotifyAccess=main", "ExecStart=\"/opt/ventaro/Ventaro\"",
              "Environment=QT_QPA_PLATFORM=offscreen", "WatchdogSec=30", "Restart=on-failure",
              "RestartSec=5", "WantedBy=multi-user.target"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
    }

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

    // Blanks, percent and dollar signs in the monitor's path reach systemd
    // as the one program to run.
    void systemdRunsTheProgramWhateverItsPath() {
        UserSystemd systemd;
        const QString why = systemd.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Ventaro 100% $HOME x"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/Ventaro");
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
        SystemdServices services(systemd.connect(QStringLiteral("unit")));
        services.reload();
        QVERIFY(services.ServiceStart(ServiceUnitName));
        QTRY_VERIFY_WITH_TIMEOUT(services.ServiceRunning(ServiceUnitName), 30000);
        services.ServiceStop(ServiceUnitName);
        QTRY_COMPARE_WITH_TIMEOUT(services.ServiceGetStatus(ServiceUnitName),
                                  SystemdServices::Stopped, 30000);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceUnit)
#include "tst_ServiceUnit.moc"

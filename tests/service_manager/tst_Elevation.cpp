/*
 * Checks the command that ElevationCommand builds to start a program as root through pkexec. Each
 * row gives the path of pkexec, the caller's environment as NAME=value strings and the arguments
 * expected after pkexec. command() turns the strings into a process environment, makes the call
 * and compares program and arguments; an empty expectation means that no command may come back.
 */
#include "service_manager/Elevation.h"

#include <QtTest>

class tst_Elevation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void command_data() {
        QTest::addColumn<QString>("pkexec");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("expected"); // empty: no way to root

        // These words must match the literals that command() passes in, since they end every
        // expected command. "b c" has to stay a single argument.
        const QStringList self{"/opt/ventaro/service/Ventaro_Service", "--a", "b c"};
        QTest::newRow("no pkexec") << QString() << QStringList{"DISPLAY=:0"} << QStringList();
        // HOME and LD_PRELOAD are in the environment but not in the expected arguments: only the
        // variables needed to reach the display are handed on, as assignments to env.
        QTest::newRow("X11") << "/usr/bin/pkexec"
                             << QStringList{"DISPLAY=:0", "XAUTHORITY=/run/user/1000/xauth",
                                            "HOME=/home/ann", "LD_PRELOAD=/tmp/x.so"}
                             << QStringList{"env", "DISPLAY=:0",
                                            "XAUTHORITY=/run/user/1000/xauth"} +
                                    self;
        QTest::newRow("Wayland") << "/usr/bin/pkexec"
                                 << QStringList{"WAYLAND_DISPLAY=wayland-0",
                                                "XDG_RUNTIME_DIR=/run/user/1000"}
                                 << QStringList{"env", "WAYLAND_DISPLAY=wayland-0",
                                                "XDG_RUNTIME_DIR=/run/user/1000"} +
                                        self;
        QTest::newRow("a value with blanks stays one word")
            << "/usr/bin/pkexec" << QStringList{"XAUTHORITY=/home/a b/.Xauthority"}
            << QStringList{"env", "XAUTHORITY=/home/a b/.Xauthority"} + self;
    }

    void command() {
        QFETCH(QString, pkexec);
        QFETCH(QStringList, environment);
        QFETCH(QStringList, expected);

        QProcessEnvironment variables;
        // The name is what stands before the first "=", the value all that follows it, so a value
        // may hold "=" itself. "DISPLAY=:0" gives DISPLAY and ":0".
        for (const QString& assignment : environment)
            variables.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        const std::optional<ElevatedStart> start =
            ElevationCommand(pkexec, QStringLiteral("/opt/ventaro/service/Ventaro_Service"),
                             {QStringLiteral("--a"), QStringLiteral("b c")}, variables);
        if (expected.isEmpty()) {
            QVERIFY(!start);
            return;
        }
        QVERIFY(start);
        QCOMPARE(start->program, pkexec);
        QCOMPARE(start->arguments, expected);
    }
};

QTEST_GUILESS_MAIN(tst_Elevation)
#include "tst_Elevation.moc"

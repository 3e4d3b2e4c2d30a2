// Takes the README's pictures of the main window in the states a user meets
// first, each as the whole screen, notification area included:
//   main_window_shots <folder>
// writes monitor-no-sensor.png, monitor-acquiring.png, monitor-alarm.png and
// monitor-power-off-refused.png there. It needs a real display with a notification-area host (see
// scripts/shots.sh); the readings are played on a stepped clock, and
// everything the monitor writes goes to a scratch folder.

#include "SimulatedRoom.h"
#include "monitor/alarms/shutdown/TTurnOffForm.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

const QDateTime Morning(QDate(2026, 12, 14), QTime(9, 0));
constexpr int PlayedSeconds = 20 * 60;

// A server room holding about 21.5 °C, and one whose cooling fails: from the
// fifteenth minute it warms by a degree a minute.
double temperatureAt(int second, bool coolingFails, QRandomGenerator& noise) {
    double t = 21.5 + 0.3 * std::sin(second / 180.0);
    if (coolingFails && second > 15 * 60)
        t += (second - 15 * 60) / 60.0;
    return t + (noise.bounded(0.06) - 0.03);
}

void play(MonitorFixture& monitor, bool coolingFails) {
    QRandomGenerator noise(20261216);
    for (int second = 0; second < PlayedSeconds; ++second) {
        monitor.clock.set(Morning.addSecs(second + 1));
        const double temperature = temperatureAt(second, coolingFails, noise);
        Report(monitor, temperature, 46.0 - (temperature - 21.5) + noise.bounded(0.1));
        if (second % 60 == 0)
            QCoreApplication::processEvents();
    }
}

// Lets the screen settle and saves all of it.
bool saveScreen(const QString& path) {
    QTest::qWait(1500);
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    if (!saved)
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    return saved;
}

bool noSensor(const QString& path) {
    MonitorFixture monitor;
    monitor.clock.set(Morning);
    monitor.start();
    monitor.form().show();
    return saveScreen(path);
}

enum class Scene { Acquiring, Alarm, PowerOffRefused };

void storeLimits(Scene scene) {
    clearSettings();
    if (scene == Scene::Acquiring)
        return;
    storeSetting(QStringLiteral("Tmax"), QStringLiteral("25"));
    storeSetting(QStringLiteral("popup"), 1);
    if (scene == Scene::PowerOffRefused) {
        storeSetting(QStringLiteral("Spegni_PC"), 1);
        storeSetting(QStringLiteral("Tmax_shutdown"), QStringLiteral("26"));
    }
}

// The countdown runs out and the system refuses the power-off.
void refusePowerOff(MonitorFixture& monitor) {
    TTurnOffForm& countdown = monitor.app.turnOffDialog();
    countdown.findChild<QTimer*>(QStringLiteral("TimerTurnOff"))->stop();
    for (int tick = 0; tick <= 10; ++tick)
        countdown.TimerTurnOffTimer();
    monitor.power.answer(false);
}

// Twenty minutes of readings on the chart; with limits, the last ones cross
// the highest temperature, the alarm balloon shows and the window shows the
// alarm state; with the power-off on, its countdown fails.
bool acquiring(const QString& path, Scene scene) {
    storeLimits(scene);
    auto hid = QuietSensor();
    MonitorFixture monitor(hid.get());
    monitor.clock.set(Morning);
    monitor.start();
    // Shown first, so that the balloon comes up over it.
    monitor.form().show();
    if (!SensorSelected(monitor)) {
        std::fprintf(stderr, "the simulated sensor was not selected\n");
        return false;
    }
    monitor.w().Abilitato2->setChecked(true);
    play(monitor, scene != Scene::Acquiring);
    if (scene == Scene::PowerOffRefused)
        refusePowerOff(monitor);
    return saveScreen(path);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    UseScratchFolders(scratch);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: main_window_shots <folder>\n");
        return 2;
    }
    if (!QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000)) {
        std::fprintf(stderr, "no notification-area host on this display\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool saved =
        noSensor(folder.filePath(QStringLiteral("monitor-no-sensor.png"))) &&
        acquiring(folder.filePath(QStringLiteral("monitor-acquiring.png")), Scene::Acquiring) &&
        acquiring(folder.filePath(QStringLiteral("monitor-alarm.png")), Scene::Alarm) &&
        acquiring(folder.filePath(QStringLiteral("monitor-power-off-refused.png")),
                  Scene::PowerOffRefused);
    return saved ? 0 : 1;
}

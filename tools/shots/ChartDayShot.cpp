// Plays one simulated day of a "Pellago RH" sensor, one reading a second,
// through the monitor's window and saves a picture of it:
//   chart_day_shot <picture.png>
// The day runs on a stepped clock, so it takes a minute or two, not a day.
// Everything the monitor writes goes to a scratch folder.

#include "SimulatedRoom.h"

#include <QApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstdio>

namespace {

constexpr int DaySeconds = 24 * 3600;
const QDateTime Midnight(QDate(2026, 12, 14), QTime(0, 0));

// A small server room: the air conditioning holds about 21 °C, the afternoon
// sun adds two degrees, and from 14:10 a failed cooler lets the room warm up
// until someone restarts it at 15:40.
double temperatureAt(int second, QRandomGenerator& noise) {
    const double hours = second / 3600.0;
    double t = 21.0 + 1.2 * std::sin((hours - 9.0) * M_PI / 12.0);
    if (hours > 14.17 && hours < 15.67)
        t += 9.0 * (1.0 - std::exp(-(hours - 14.17) * 2.5));
    else if (hours >= 15.67)
        t += 9.0 * (1.0 - std::exp(-1.5 * 2.5)) * std::exp(-(hours - 15.67) * 4.0);
    return t + (noise.bounded(0.08) - 0.04);
}

double humidityAt(double temperature, QRandomGenerator& noise) {
    return 68.0 - 1.1 * temperature + (noise.bounded(0.16) - 0.08);
}

void playDay(MonitorFixture& monitor) {
    QRandomGenerator noise(20261214);
    for (int second = 0; second < DaySeconds; ++second) {
        monitor.clock.set(Midnight.addSecs(second + 1));
        const double temperature = temperatureAt(second, noise);
        Report(monitor, temperature, humidityAt(temperature, noise));
        if (second % 600 == 0)
            QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    UseScratchFolders(scratch);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: chart_day_shot <picture.png>\n");
        return 2;
    }
    auto hid = QuietSensor();
    MonitorFixture monitor(hid.get());
    monitor.clock.set(Midnight);
    monitor.start();
    if (!SensorSelected(monitor)) {
        std::fprintf(stderr, "the simulated sensor was not selected\n");
        return 1;
    }
    monitor.w().Abilitato2->setChecked(true);
    monitor.form().resize(1280, 800);
    monitor.form().show();
    playDay(monitor);
    QTest::qWait(1500);
    const bool saved = monitor.form().grab().save(QString::fromLocal8Bit(argv[1]));
    return saved ? 0 : 1;
}

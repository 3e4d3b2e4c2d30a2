// What the program keeps per reading: the growth of the resident size while
// readings flow through the main window's data handler, with the chart on and
// redrawn as the window would, after a warm-up hour. Reported after a day and
// after a month, for three sensors: a plain sawtooth a second apart, a room
// with the sensor's noise, a day's swing and an air conditioner cycling, and
// that room from a sensor whose readings come at irregular intervals.
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "MonitorFixture.h"
#include "monitor/display/ChartRedraw.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int HourOfSeconds = 3600;
constexpr int DayOfSeconds = 24 * HourOfSeconds;

qint64 ResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

enum class Sensor { Sawtooth, Room, IrregularRoom };

// Hundredths of a degree and of humidity at a second of the run, and the
// milliseconds until the next reading.
struct Sample {
    int temperature = 0;
    int humidity = 0;
    int intervalMs = 1000;
};

// A slow sawtooth with a three-step ripple.
Sample Sawtooth(int second) {
    return {2100 + (second / 60) % 300 + second % 3, 5000 + (second / 30) % 500};
}

// A day's swing, an air conditioner cooling for ten minutes of every
// twenty-five and drying the air as it does, and the sensor's noise of a few
// hundredths; the irregular sensor's readings come 0.6 to 1.4 s apart with
// the odd dropped one.
Sample Room(int second, bool irregular, QRandomGenerator& random) {
    const double day = 2 * M_PI * second / DayOfSeconds;
    const int cycle = second % 1500;
    const double cooling = cycle < 600 ? cycle / 600.0 : 1 - (cycle - 600) / 900.0;
    const int temperature =
        int(std::lround(2250 + 250 * std::sin(day) - 180 * cooling)) + int(random.bounded(-3, 4));
    const int humidity =
        int(std::lround(5200 + 600 * std::cos(day) - 400 * cooling)) + int(random.bounded(-8, 9));
    int interval = 1000;
    if (irregular)
        interval = random.bounded(500) == 0 ? 5000 : 600 + int(random.bounded(801));
    return {temperature, humidity, interval};
}

void Play(MonitorFixture& monitor, Sensor sensor, int readings, int& second,
          QRandomGenerator& random) {
    for (int end = second + readings; second < end; ++second) {
        const Sample s = sensor == Sensor::Sawtooth
                             ? Sawtooth(second)
                             : Room(second, sensor == Sensor::IrregularRoom, random);
        const quint8 report[] = {quint8(s.temperature >> 8),
                                 quint8(s.temperature & 0xFF),
                                 0,
                                 quint8(s.humidity >> 8),
                                 quint8(s.humidity & 0xFF),
                                 0,
                                 1,
                                 0};
        monitor.clock.advance(s.intervalMs);
        monitor.form().HidCtlDeviceData(nullptr, 0, report, quint16(sizeof report));
        if (second % 600 == 0) {
            QCoreApplication::processEvents();
            monitor.w().GraficoRedraw->drawPending();
        }
    }
}

void BM_BytesPerReading(benchmark::State& state) {
    const int days = int(state.range(0));
    const auto sensor = Sensor(state.range(1));
    double perReading = 0;
    for (auto _ : state) {
        MonitorFixture monitor;
        monitor.start();
        monitor.w().Abilitato2->setChecked(true);
        monitor.form().resize(1000, 700);
        monitor.form().show();
        QRandomGenerator random(11);
        int second = 0;
        Play(monitor, sensor, HourOfSeconds, second, random);
        const qint64 before = ResidentBytes();
        Play(monitor, sensor, days * DayOfSeconds, second, random);
        perReading = double(ResidentBytes() - before) / (days * DayOfSeconds);
    }
    state.counters["bytes_per_reading"] = perReading;
}

} // namespace

BENCHMARK(BM_BytesPerReading)
    ->ArgNames({"days", "sensor"})
    ->ArgsProduct({{1, 30}, {int(Sensor::Sawtooth), int(Sensor::Room), int(Sensor::IrregularRoom)}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

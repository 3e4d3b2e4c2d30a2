// What the program keeps per reading: the growth of the resident size while
// one-second readings flow through the main window's data handler, with the
// chart on and redrawn as the window would, after a warm-up hour. Reported
// after a day and after a month.
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "MonitorFixture.h"
#include "monitor/display/ChartRedraw.h"

#include <QCoreApplication>
#include <QFile>
#include <QToolButton>
#include <benchmark/benchmark.h>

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

// A slow daily swing with the sensor's hundredths of noise.
void Play(MonitorFixture& monitor, int seconds, int& second) {
    for (int end = second + seconds; second < end; ++second) {
        const int t = 2100 + (second / 60) % 300 + second % 3;
        const int u = 5000 + (second / 30) % 500;
        const quint8 report[] = {
            quint8(t >> 8), quint8(t & 0xFF), 0, quint8(u >> 8), quint8(u & 0xFF), 0, 1, 0};
        monitor.clock.advance(1000);
        monitor.form().HidCtlDeviceData(nullptr, 0, report, quint16(sizeof report));
        if (second % 600 == 0) {
            QCoreApplication::processEvents();
            monitor.w().GraficoRedraw->drawPending();
        }
    }
}

void BM_BytesPerReading(benchmark::State& state) {
    const int days = int(state.range(0));
    double perReading = 0;
    for (auto _ : state) {
        MonitorFixture monitor;
        monitor.start();
        monitor.w().Abilitato2->setChecked(true);
        monitor.form().resize(1000, 700);
        monitor.form().show();
        int second = 0;
        Play(monitor, HourOfSeconds, second);
        const qint64 before = ResidentBytes();
        Play(monitor, days * DayOfSeconds, second);
        perReading = double(ResidentBytes() - before) / (days * DayOfSeconds);
    }
    state.counters["bytes_per_reading"] = perReading;
}

} // namespace

BENCHMARK(BM_BytesPerReading)
    ->ArgName("days")
    ->Arg(1)
    ->Arg(30)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

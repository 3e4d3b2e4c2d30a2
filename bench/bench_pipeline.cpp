// One report through the main window's data handler, with an empty history
// and with a day, a week and a month of one reading a second already shown
// (a day already fills each pixel column of the chart); and the start-up
// from the program's entry to "App started".
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "KeptSeconds.h"
#include "MonitorFixture.h"
#include "monitor/display/ChartRedraw.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/sensor/ReadingPipeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

const QList<quint8> Report{0x09, 0xC4, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};

// Fast drawing (the chart's DrawAll switch) lets the chart skip points that
// fall on an already drawn pixel; it is off by default. Each report is
// measured with the chart redraw it asks for, which the window would run
// after its pause; the counters split the two: "handler_us" is the report
// through the window, "redraw_us" the redraw alone.
void runReports(benchmark::State& state, int daysOfHistory, bool fastDrawing) {
    MonitorFixture monitor;
    monitor.start();
    monitor.w().Abilitato2->setChecked(true);
    if (fastDrawing)
        monitor.w().DrawAll->click();
    const int seconds = daysOfHistory * DayOfSeconds;
    KeepSeconds(*monitor.w().History, monitor.clock.now().addSecs(-seconds), seconds);
    monitor.form().resize(1000, 700);
    monitor.form().show();
    QCoreApplication::processEvents();
    const auto report = [&monitor] {
        monitor.clock.advance(1000);
        monitor.form().HidCtlDeviceData(nullptr, 0, Report.constData(), quint16(Report.size()));
        QCoreApplication::processEvents();
    };
    // The first reports lay out and paint what the window shows for the
    // first time.
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        report();
        monitor.w().GraficoRedraw->drawPending();
    }
    QElapsedTimer clock;
    qint64 handlerNs = 0, redrawNs = 0;
    for (auto _ : state) {
        clock.start();
        report();
        handlerNs += clock.nsecsElapsed();
        clock.start();
        monitor.w().GraficoRedraw->drawPending();
        redrawNs += clock.nsecsElapsed();
    }
    state.counters["handler_us"] =
        benchmark::Counter(double(handlerNs) / 1000, benchmark::Counter::kAvgIterations);
    state.counters["redraw_us"] =
        benchmark::Counter(double(redrawNs) / 1000, benchmark::Counter::kAvgIterations);
}

void BM_Report(benchmark::State& state) {
    runReports(state, int(state.range(0)), state.range(1) != 0);
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        MonitorFixture monitor;
        monitor.start();
    }
}

} // namespace

BENCHMARK(BM_Report)
    ->ArgNames({"days", "fastDrawing"})
    ->ArgsProduct({{0, 1, 7, 30}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

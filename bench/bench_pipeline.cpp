// One report through the main window's data handler, with an empty history
// and with a week of one reading a second already shown; and the start-up
// from the program's entry to "App started".
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "MonitorFixture.h"
#include "monitor/display/ChartRedraw.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/sensor/ReadingPipeline.h"

#include <QCoreApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

constexpr int WeekOfSeconds = 7 * 24 * 3600;
const QList<quint8> Report{0x09, 0xC4, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};

void fillWeek(MonitorFixture& monitor) {
    const MainWidgets& w = monitor.w();
    const QDateTime start = monitor.clock.now().addSecs(-WeekOfSeconds);
    const double startKey = QCPAxisTickerDateTime::dateTimeToKey(start);
    QList<double> keys(WeekOfSeconds), temperatures(WeekOfSeconds), humidities(WeekOfSeconds);
    for (int i = 0; i < WeekOfSeconds; ++i) {
        keys[i] = startKey + i;
        temperatures[i] = 20 + (i % 600) / 100.0;
        humidities[i] = 50 + (i % 300) / 50.0;
    }
    w.Series1->setData(keys, temperatures, true);
    w.Series2->setData(keys, humidities, true);
    for (int i = 0; i < WeekOfSeconds; ++i)
        w.LogMemo->appendLine(start.addSecs(i).toString(QStringLiteral("dd/MM/yy HH:mm:ss")) +
                              QStringLiteral("; 21.87; 55"));
}

// Fast drawing (the chart's DrawAll switch) lets the chart skip points that
// fall on an already drawn pixel; it is off by default. Each report is
// measured with the chart redraw it asks for, which the window would run
// after its pause.
void runReports(benchmark::State& state, bool weekOfHistory, bool fastDrawing) {
    MonitorFixture monitor;
    monitor.start();
    monitor.w().Abilitato2->setChecked(true);
    if (fastDrawing)
        monitor.w().DrawAll->click();
    if (weekOfHistory)
        fillWeek(monitor);
    monitor.form().resize(1000, 700);
    monitor.form().show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        monitor.clock.advance(1000);
        monitor.form().HidCtlDeviceData(nullptr, 0, Report.constData(), quint16(Report.size()));
        QCoreApplication::processEvents();
        monitor.w().GraficoRedraw->drawPending();
    }
}

void BM_ReportEmptyHistory(benchmark::State& state) {
    runReports(state, false, state.range(0) != 0);
}
void BM_ReportWeekOfHistory(benchmark::State& state) {
    runReports(state, true, state.range(0) != 0);
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        MonitorFixture monitor;
        monitor.start();
    }
}

} // namespace

BENCHMARK(BM_ReportEmptyHistory)
    ->ArgName("fastDrawing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportWeekOfHistory)
    ->ArgName("fastDrawing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

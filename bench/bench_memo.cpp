// The measurement memo with a week of one reading a second: the heap it
// takes per stored line, and saving it through SalvaLog; and one autosave
// tick after a new reading, with an empty memo, a week and a month.
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "FakeClock.h"
#include "FakePrompts.h"
#include "FakeShell.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/display/DisplayStrings.h"
#include "monitor/display/MeasurementLog.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/sensor/SensorLinkState.h"
#include "monitor/shell/mainwindow/MainWindowBuilder.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int WeekOfSeconds = 7 * 24 * 3600;

// Lines as the reading pipeline writes them, made once.
const QStringList& weekOfLines() {
    static const QStringList lines = [] {
        QStringList made;
        made.reserve(WeekOfSeconds);
        const QDateTime start(QDate(2026, 3, 7), QTime(13, 48, 20));
        for (int i = 0; i < WeekOfSeconds; ++i)
            made.append(start.addSecs(i).toString(QStringLiteral("dd/MM/yy HH:mm:ss")) +
                        QStringLiteral("; ") + QString::number(20 + (i % 600) / 100.0) +
                        QStringLiteral("; ") + QString::number(50 + (i % 300) / 50.0));
        return made;
    }();
    return lines;
}

void fillWeek(MeasurementMemo& memo) {
    for (const QString& line : weekOfLines())
        memo.appendLine(line);
}

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_MemoBytesPerLine(benchmark::State& state) {
    weekOfLines();
    double bytesPerLine = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        MeasurementMemo memo;
        fillWeek(memo);
        bytesPerLine = double(heapInUse() - before) / WeekOfSeconds;
        benchmark::DoNotOptimize(memo.lineCount());
    }
    state.counters["bytes_per_line"] = bytesPerLine;
}

// The measurement log on the main window's memo, logging into a scratch folder.
struct LogRig {
    LogRig()
        : w(BuildMainWindow(&window, clock))
        , log(w, sensor, strings, prompts, shell) {
        InitLog({QStringLiteral("[1] "), scratch.filePath(QStringLiteral("Ventaro.log")), &clock});
        sensor.lettura.UnitaTemp = QStringLiteral("°C");
    }

    QTemporaryDir scratch;
    FakeClock clock;
    FakePrompts prompts;
    FakeShell shell;
    QMainWindow window;
    const MainWidgets w;
    SensorLinkState sensor;
    DisplayStrings strings;
    MeasurementLog log;
};

void BM_SalvaLogWeek(benchmark::State& state) {
    LogRig rig;
    fillWeek(*rig.w.LogMemo);
    const QString path = rig.scratch.filePath(QStringLiteral("AutoSave.log"));
    for (auto _ : state) {
        if (!rig.log.SalvaLog(path))
            state.SkipWithError("the log could not be saved");
    }
    state.counters["bytes"] = double(rig.w.LogMemo->utf8Text().size());
}

// Each tick follows one new reading, as when the autosave period is short.
void BM_AutoSaveTick(benchmark::State& state) {
    LogRig rig;
    const QStringList& week = weekOfLines();
    for (int weeks = 0; weeks < state.range(0); ++weeks) {
        for (const QString& line : week)
            rig.w.LogMemo->appendLine(line);
    }
    rig.log.TimerAutoSaveTimer();
    const QString path = rig.log.autoSavePath();
    const qint64 before = QFileInfo(path).size();
    for (auto _ : state) {
        rig.w.LogMemo->appendLine(week.first());
        rig.log.TimerAutoSaveTimer();
    }
    const qint64 written = QFileInfo(path).size() - before;
    state.counters["bytes_per_tick"] = double(written) / double(state.iterations());
    if (!rig.prompts.shown().isEmpty())
        state.SkipWithError("the autosave failed");
}

} // namespace

BENCHMARK(BM_AutoSaveTick)->ArgName("weeks")->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoBytesPerLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SalvaLogWeek)->Unit(benchmark::kMillisecond);

// The history behind the measurement memo with a week of one reading a
// second: the heap it takes per reading, and saving the memo through
// SalvaLog; and one autosave tick after a new reading, with an empty memo, a
// week and a month.
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "FakeClock.h"
#include "FakePrompts.h"
#include "FakeShell.h"
#include "KeptSeconds.h"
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

const QDateTime Start(QDate(2026, 3, 7), QTime(13, 48, 20));

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_HistoryBytesPerReading(benchmark::State& state) {
    double bytesPerReading = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        ReadingHistory history;
        MeasurementMemo memo(history);
        KeepSeconds(history, Start, WeekOfSeconds);
        bytesPerReading = double(heapInUse() - before) / WeekOfSeconds;
        benchmark::DoNotOptimize(memo.lineCount());
    }
    state.counters["bytes_per_reading"] = bytesPerReading;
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
    KeepSeconds(*rig.w.History, Start, WeekOfSeconds);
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
    const int seconds = int(state.range(0)) * DayOfSeconds;
    KeepSeconds(*rig.w.History, Start, seconds);
    rig.log.TimerAutoSaveTimer();
    const QString path = rig.log.autoSavePath();
    const qint64 before = QFileInfo(path).size();
    int second = seconds;
    for (auto _ : state) {
        rig.w.History->append(ReadingOfSecond(Start, second++), true);
        rig.log.TimerAutoSaveTimer();
    }
    const qint64 written = QFileInfo(path).size() - before;
    state.counters["bytes_per_tick"] = double(written) / double(state.iterations());
    if (!rig.prompts.shown().isEmpty())
        state.SkipWithError("the autosave failed");
}

} // namespace

BENCHMARK(BM_AutoSaveTick)->ArgName("days")->Arg(0)->Arg(7)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryBytesPerReading)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SalvaLogWeek)->Unit(benchmark::kMillisecond);

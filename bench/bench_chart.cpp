// Redrawing the history chart with a week of one reading a second in both
// series, offscreen at 1280 x 400, with fast drawing and point by point;
// beside it the same chart drawn by Qt Charts, the baseline a Qt developer
// would reach for. The comparison is the user's case on both sides: a new
// reading appended to both series, the chart redrawn and taken as a picture,
// at the same size and with the same antialiasing.
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "FakeClock.h"
#include "FakePrompts.h"
#include "KeptSeconds.h"
#include "common/settings/SettingsStore.h"
#include "monitor/display/DisplayStrings.h"
#include "monitor/display/HistoryChart.h"
#include "monitor/sensor/SensorLinkState.h"
#include "monitor/shell/mainwindow/MainWindowBuilder.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>

namespace {

const QSize ChartSize(1280, 400);
const QDateTime Start(QDate(2026, 3, 7), QTime(13, 48, 20));

// The same week for Qt Charts, in its milliseconds.
struct Week {
    Week() {
        for (int i = 0; i < WeekOfSeconds; ++i) {
            const SensorReading reading = ReadingOfSecond(Start, i);
            keys.append(double(reading.at.toMSecsSinceEpoch()));
            temperatures.append(reading.values.Temperatura);
            humidities.append(reading.values.Umidita);
        }
    }
    QList<double> keys, temperatures, humidities;
};

const Week& week() {
    static const Week data;
    return data;
}

// The main window's chart as the program runs it.
struct ProgramChart {
    explicit ProgramChart(const QString& settingsFile)
        : w(BuildMainWindow(&form, clock))
        , store(settingsFile)
        , chart(w, sensor, strings, store, prompts, clock, &form) {
        KeepSeconds(*w.History, Start, WeekOfSeconds);
        w.Grafico->setFixedSize(ChartSize);
        form.show();
        QCoreApplication::processEvents();
    }

    FakeClock clock;
    FakePrompts prompts;
    QMainWindow form;
    MainWidgets w;
    SensorLinkState sensor;
    DisplayStrings strings;
    SettingsStore store;
    HistoryChart chart;
};

QString settingsFile() {
    static QTemporaryDir scratch;
    return scratch.filePath(QStringLiteral("Ventaro.conf"));
}

// Fast drawing on (the "DrawAll" toggle pressed) or every point drawn.
void replotWeek(benchmark::State& state, bool fastDrawing) {
    ProgramChart program(settingsFile());
    program.w.DrawAll->setChecked(fastDrawing);
    for (auto _ : state)
        program.w.Grafico->replot(QCustomPlot::rpImmediateRefresh);
}

void BM_ReplotWeekFastDrawing(benchmark::State& state) {
    replotWeek(state, true);
}
void BM_ReplotWeekEveryPoint(benchmark::State& state) {
    replotWeek(state, false);
}
// One new reading in both series, redrawn and taken as a picture.
void BM_AppendAndGrabWeek(benchmark::State& state) {
    ProgramChart program(settingsFile());
    program.w.DrawAll->setChecked(state.range(0) != 0);
    const double first = QCPAxisTickerDateTime::dateTimeToKey(Start);
    int second = WeekOfSeconds;
    for (auto _ : state) {
        const SensorReading reading = ReadingOfSecond(Start, second++);
        program.w.History->append(reading, true);
        program.w.Grafico->xAxis->setRange(first, QCPAxisTickerDateTime::dateTimeToKey(reading.at));
        program.w.Grafico->replot(QCustomPlot::rpImmediateRefresh);
        benchmark::DoNotOptimize(program.w.Grafico->grab());
    }
}

// Whether the program's chart draws its lines antialiased.
bool ProgramAntialiasesLines() {
    ProgramChart program(settingsFile());
    return program.w.Series1->antialiased();
}

QLineSeries* newLineSeries(const QList<double>& values, const QColor& colour) {
    QList<QPointF> points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(QPointF(week().keys[i], values[i]));
    auto* series = new QLineSeries;
    series->replace(points);
    series->setColor(colour);
    return series;
}

void BM_QtChartsAppendAndGrabWeek(benchmark::State& state) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Storico Temperature e Umidità Rilevate"));
    chart->legend()->hide();
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("h:mm"));
    auto* values = new QValueAxis;
    values->setRange(10, 65);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    QLineSeries* temperatures = newLineSeries(week().temperatures, Qt::red);
    QLineSeries* humidities = newLineSeries(week().humidities, Qt::blue);
    for (QLineSeries* series : {temperatures, humidities}) {
        chart->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(values);
    }
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing, ProgramAntialiasesLines());
    view.resize(ChartSize);
    view.show();
    QCoreApplication::processEvents();
    int second = WeekOfSeconds;
    for (auto _ : state) {
        const SensorReading reading = ReadingOfSecond(Start, second++);
        const double key = double(reading.at.toMSecsSinceEpoch());
        temperatures->append(key, reading.values.Temperatura);
        humidities->append(key, reading.values.Umidita);
        time->setRange(Start, reading.at);
        benchmark::DoNotOptimize(view.grab());
    }
}

} // namespace

BENCHMARK(BM_ReplotWeekFastDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotWeekEveryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendAndGrabWeek)
    ->ArgName("fastDrawing")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtChartsAppendAndGrabWeek)->Unit(benchmark::kMillisecond);

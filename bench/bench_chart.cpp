// Redrawing the history chart with a week of one reading a second in both
// series, offscreen at 1280 x 400, with fast drawing on; beside it the same
// chart drawn by Qt Charts, the baseline a Qt developer would reach for.
//
// Runs offscreen in a scratch folder of its own so that it never touches the
// user's settings or log.

#include "FakeClock.h"
#include "FakePrompts.h"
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

constexpr int WeekOfSeconds = 7 * 24 * 3600;
const QSize ChartSize(1280, 400);

// A week of readings: a daily swing with a faster ripple on top.
struct Week {
    Week() {
        const double start =
            QCPAxisTickerDateTime::dateTimeToKey(QDateTime(QDate(2026, 3, 7), QTime(13, 48, 20)));
        for (int i = 0; i < WeekOfSeconds; ++i) {
            const double day = 2 * M_PI * i / 86400.0;
            keys.append(start + i);
            temperatures.append(21 + 3 * std::sin(day) + 0.4 * std::sin(i / 37.0));
            humidities.append(50 + 10 * std::cos(day) + 2 * std::sin(i / 53.0));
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
        w.Series1->setData(week().keys, week().temperatures, true);
        w.Series2->setData(week().keys, week().humidities, true);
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
void replotWeek(benchmark::State& state, bool fastDrawing, bool grab) {
    ProgramChart program(settingsFile());
    program.w.DrawAll->setChecked(fastDrawing);
    for (auto _ : state) {
        program.w.Grafico->replot(QCustomPlot::rpImmediateRefresh);
        if (grab)
            benchmark::DoNotOptimize(program.w.Grafico->grab());
    }
}

void BM_ReplotWeekFastDrawing(benchmark::State& state) {
    replotWeek(state, true, false);
}
void BM_ReplotWeekEveryPoint(benchmark::State& state) {
    replotWeek(state, false, false);
}
// Redrawn and taken as a picture, the same work as the Qt Charts baseline.
void BM_ReplotAndGrabWeekFastDrawing(benchmark::State& state) {
    replotWeek(state, true, true);
}

QLineSeries* newLineSeries(const QList<double>& values, const QColor& colour) {
    QList<QPointF> points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(QPointF(week().keys[i] * 1000, values[i]));
    auto* series = new QLineSeries;
    series->replace(points);
    series->setColor(colour);
    return series;
}

void BM_QtChartsGrabWeek(benchmark::State& state) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Storico Temperature e Umidità Rilevate"));
    chart->legend()->hide();
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("h:mm"));
    auto* values = new QValueAxis;
    values->setRange(10, 65);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    for (QLineSeries* series : {newLineSeries(week().temperatures, Qt::red),
                                newLineSeries(week().humidities, Qt::blue)}) {
        chart->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(values);
    }
    time->setRange(QDateTime::fromMSecsSinceEpoch(qint64(week().keys.first() * 1000)),
                   QDateTime::fromMSecsSinceEpoch(qint64(week().keys.last() * 1000)));
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing, state.range(0) != 0);
    view.resize(ChartSize);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grab());
}

} // namespace

BENCHMARK(BM_ReplotWeekFastDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotAndGrabWeekFastDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotWeekEveryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtChartsGrabWeek)
    ->ArgName("antialiased")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

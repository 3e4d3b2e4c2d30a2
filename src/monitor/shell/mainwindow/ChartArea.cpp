/*
 * Builds the plot of the measured history together with the two things that can cover it, a
 * waiting panel and a button to leave full screen. The plot widget comes first, because the title,
 * the series, the redraw helper and the overlays are all made on it. The series read from
 * w.History, which must be set before BuildChart is called.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "WindowAreas.h"
#include "monitor/display/ChartRedraw.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSharedPointer>

#include <qcustomplot.h>

namespace {

ReadingGraph* newSeries(QCustomPlot* chart, const ReadingHistory& history, ChartQuantity quantity,
                        const char* name, const QString& title, const QColor& color) {
    auto* series = Named(new ReadingGraph(chart->xAxis, chart->yAxis, history, quantity), name);
    series->setName(title);
    series->setPen(QPen(color));
    series->setLineStyle(QCPGraph::lsLine);
    return series;
}

void buildPlot(QCustomPlot* chart, MainWidgets& w) {
    w.TitoloGrafico =
        Named(new QCPTextElement(chart, QStringLiteral("Storico Temperature e Umidità Rilevate"),
                                 QFont(chart->font().family(), 10, QFont::Bold)),
              "TitoloGrafico");
    // A new plot has its axis rect in cell (0, 0). Inserting a row moves it down to row 1 and
    // leaves the top cell free, since addElement refuses an occupied one.
    chart->plotLayout()->insertRow(0);
    chart->plotLayout()->addElement(0, 0, w.TitoloGrafico);
    chart->legend->setVisible(false);

    // The ticker reads axis keys as seconds since the epoch and labels them with hour and minute,
    // such as 9:05.
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat(QStringLiteral("h:mm"));
    chart->xAxis->setTicker(ticker);

    // Both series are given the same two axes, so degrees and percent share one vertical scale.
    w.Series1 = newSeries(chart, *w.History, ChartQuantity::Temperature, "Series1",
                          QStringLiteral("Temp"), Qt::red);
    w.Series2 = newSeries(chart, *w.History, ChartQuantity::Humidity, "Series2",
                          QStringLiteral("RH"), Qt::blue);
}

void buildWaitingPanel(QCustomPlot* chart, MainWidgets& w) {
    w.PanelAttesa = Named(new QFrame(chart), "PanelAttesa");
    w.PanelAttesa->setFrameShape(QFrame::StyledPanel);
    // Without its own background the panel would let the curves show through behind the text.
    w.PanelAttesa->setAutoFillBackground(true);
    w.PanelAttesa->setToolTip(
        QStringLiteral("Attendere che le nuove impostazioni diventino operative"));
    w.ProgressAttesa = Named(new QProgressBar(w.PanelAttesa), "ProgressAttesa");
    // An empty range makes the bar a busy indicator.
    w.ProgressAttesa->setRange(0, 0);
    w.ProgressAttesa->setFixedWidth(60);
    w.LblAttesa = NewLabel(w.PanelAttesa, "LblAttesa",
                           QStringLiteral("Salvataggio impostazioni in corso...."));
    auto* row = new QHBoxLayout(w.PanelAttesa);
    AddWidgets(row, {w.ProgressAttesa, w.LblAttesa});
    // A child widget appears together with its parent unless it is hidden explicitly, so the panel
    // and the button below both need this call.
    w.PanelAttesa->hide();
}

} // namespace

void BuildChart(QWidget* parent, MainWidgets& w) {
    w.Grafico = Named(new QCustomPlot(parent), "Grafico");
    w.Grafico->setMinimumHeight(200);
    buildPlot(w.Grafico, w);
    w.GraficoRedraw = new ChartRedraw(w.Grafico);
    buildWaitingPanel(w.Grafico, w);
    w.btnFullScreen =
        Named(new QPushButton(QStringLiteral("Chiudi FullScreen"), w.Grafico), "btnFullScreen");
    w.btnFullScreen->hide();

    // Both float over the plot: the panel in the middle, the button at the
    // lower left.
    auto* overlay = new QGridLayout(w.Grafico);
    overlay->addWidget(w.PanelAttesa, 0, 0, Qt::AlignCenter);
    overlay->addWidget(w.btnFullScreen, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    // Row 0 takes all the spare height. That centres the panel in nearly the whole plot and pushes
    // the button in row 1 down to the bottom edge.
    overlay->setRowStretch(0, 1);
}

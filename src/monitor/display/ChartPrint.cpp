/*
 * Renders the chart through a painter on the printer, at a size taken from the paper instead of
 * the screen.
 */
#include "ChartPrint.h"

#include <QPrinter>

#include <qcustomplot.h>

QRectF PrintArea(const QRectF& paper) {
    // Paper of 1000 by 1000 gives an area 800 wide and 600 high at (100, 200).
    return QRectF(paper.left() + paper.width() * 0.1, paper.top() + paper.height() * 0.2,
                  paper.width() * 0.8, paper.height() * 0.6);
}

void PaintChartOnPage(QCustomPlot& chart, QPrinter& printer) {
    const QRectF area =
        PrintArea(QRectF(printer.pageLayout().fullRectPixels(printer.resolution())));
    QCPPainter painter(&printer);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    // The chart paints from the painter's origin, so that is moved first.
    painter.translate(area.topLeft());
    chart.toPainter(&painter, qRound(area.width()), qRound(area.height()));
}

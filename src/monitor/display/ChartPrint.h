#pragma once

#include <QRectF>

class QCustomPlot;
class QPrinter;

// Where the chart lies on the paper: 10 % of its width left and right and
// 20 % of its height above and below, stretched to fill what remains.
QRectF PrintArea(const QRectF& paper);

// Draws the chart as it stands onto the printer's page, in its print area.
// The printer must print the full page, so its origin is the paper's corner.
void PaintChartOnPage(QCustomPlot& chart, QPrinter& printer);

/*
 * Paints the about box's picture in code onto a fixed 400 × 180 canvas. The painting order is the
 * layering: the gradient covers the whole area first, and the thermometer, the drop and the name
 * go on top.
 */
#include "ProductPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Width = 400;
constexpr int Height = 180;

void PaintGround(QPainter& painter) {
    QLinearGradient sky(0, 0, Width, Height);
    sky.setColorAt(0, QColor(0x0b, 0x3d, 0x5c));
    sky.setColorAt(1, QColor(0x1f, 0x7a, 0x8c));
    painter.fillRect(QRect(0, 0, Width, Height), sky);
}

// A thermometer whose column stands at a comfortable room's height.
void PaintThermometer(QPainter& painter) {
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(52, 24, 22, 108), 11, 11);
    painter.drawEllipse(QPointF(63, 140), 20, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe8, 0x4a, 0x3c));
    painter.drawEllipse(QPointF(63, 140), 14, 14);
    // The column ends at y = 140, the bulb's centre, so its rounded lower end disappears inside
    // the bulb.
    painter.drawRoundedRect(QRectF(58, 70, 10, 70), 5, 5);
}

// A drop for the humidity beside it.
void PaintDrop(QPainter& painter) {
    QPainterPath drop;
    drop.moveTo(118, 60);
    drop.cubicTo(134, 86, 142, 100, 142, 112);
    // Half a circle of radius 24 around (118, 112), clockwise from (142, 112) through the bottom
    // to (94, 112), where the last curve starts.
    drop.arcTo(QRectF(94, 88, 48, 48), 0, -180);
    drop.cubicTo(94, 100, 102, 86, 118, 60);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8f, 0xd6, 0xf0));
    painter.drawPath(drop);
}

void PaintName(QPainter& painter) {
    QFont font = painter.font();
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(170, 50, 220, 80), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Ventaro"));
}

} // namespace

QPixmap ProductPicture(qreal devicePixelRatio) {
    // At a ratio of 1.5 this allocates 600 × 270 pixels. Setting the ratio before the painter
    // opens lets the drawing code keep its 400 × 180 coordinates.
    QPixmap picture(QSize(Width, Height) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintGround(painter);
    PaintThermometer(painter);
    PaintDrop(painter);
    PaintName(painter);
    return picture;
}

/*
 * Fills a rounded square with one stored colour; setting a different colour asks for the repaint
 * that shows it.
 */
#include "StatusShape.h"

#include <QPainter>

StatusShape::StatusShape(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusShape::setColor(const QColor& color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
}

QSize StatusShape::sizeHint() const {
    return {16, 16};
}

void StatusShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_.darker(150), 1));
    painter.setBrush(color_);
    // Drawn a pixel inside the edges to leave room for the outline: 16 by 16 gives 14 by 14.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

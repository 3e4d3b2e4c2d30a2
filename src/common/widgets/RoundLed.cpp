/*
 * Paints the lamp from two stored properties, its state and its lit colour. The setters only store
 * and ask for a repaint; paintEvent works the picture out afresh each time.
 */
#include "RoundLed.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

const QColor OffColor(90, 90, 90);

} // namespace

RoundLed::RoundLed(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RoundLed::setOn(bool on) {
    if (on == on_) {
        return;
    }
    on_ = on;
    update();
}

void RoundLed::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize RoundLed::sizeHint() const {
    return {18, 18};
}

void RoundLed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel stays free on each side of the shorter dimension for the outline: at 18 by 18 the
    // lamp is 16 wide and starts at 1, 1.
    const int side = qMin(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor base = on_ ? color_ : OffColor;
    // A highlight towards the upper left makes the lamp read as a dome.
    QRadialGradient shine(lamp.center() - QPointF(side / 5.0, side / 5.0), side / 1.5);
    shine.setColorAt(0, base.lighter(170));
    shine.setColorAt(1, base);
    painter.setPen(QPen(base.darker(160), 1));
    painter.setBrush(shine);
    painter.drawEllipse(lamp);
}

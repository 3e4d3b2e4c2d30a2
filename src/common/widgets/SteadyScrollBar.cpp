#include "SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include <utility>

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

// A list that grows changes the range and then, following its end, the
// value: the picture is compared once both are done, before the window's
// next paint.
void SteadyScrollBar::sliderChange(SliderChange change) {
    const bool moves = change == SliderRangeChange || change == SliderValueChange;
    if (!moves || !painted_) {
        QScrollBar::sliderChange(change);
        return;
    }
    if (std::exchange(comparePosted_, true))
        return;
    QMetaObject::invokeMethod(this, &SteadyScrollBar::compare, Qt::QueuedConnection);
}

void SteadyScrollBar::compare() {
    comparePosted_ = false;
    if (look() != painted_)
        update();
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    painted_ = look();
}

SteadyScrollBar::Look SteadyScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return {handle, value() == minimum(), value() == maximum()};
}

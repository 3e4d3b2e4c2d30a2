/*
 * Paints a thermometer whose layout is worked out afresh for each paint. The setters only store
 * state and ask for an update; paintEvent then has measureParts lay the gauge out once and hands
 * that geometry to the painters of the scale, the tube and the peaks. All three turn values into
 * heights through levelOf, so ticks, column and markers line up. The ticks come from ticksOf both
 * when label widths are measured and when the scale is drawn, so the room reserved matches the
 * labels.
 */
#include "ThermometerGauge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Lengths in widget coordinates. measureParts reserves room with them and the painters draw with
// them, so a change here reaches both.
constexpr double Margin = 2;
constexpr double MajorTick = 6;
constexpr double MinorTick = 3;
constexpr double MarkerSize = 6;
// More ticks than this could not be told apart and would stall the paint
// event, so such a step draws none.
constexpr double MostTicks = 1000;

// One tick. The multiple counts steps from zero, not from the lower end of the scale, so labels
// picked by it stay on the same values when the scale moves.
struct Tick {
    long long multiple;
    double value;
};

// The multiples of step that lie on the scale, computed from whole multiples
// so that no rounding error builds up along the scale.
std::vector<Tick> ticksOf(double minimum, double maximum, double step) {
    std::vector<Tick> ticks;
    // Written as !(step > 0) so that a NaN step is turned away along with zero and negative ones.
    // A scale of 0 to 100 with a step of 0.05 would need 2000 ticks and gets none.
    if (!(step > 0) || !std::isfinite(minimum) || !std::isfinite(maximum) ||
        (maximum - minimum) / step > MostTicks) {
        return ticks;
    }
    // The slack of 1e-9 steps keeps an end tick that the division leaves just off a whole number:
    // 0.3 / 0.1 gives 2.9999999999999996, which floor alone would turn into 2, losing the tick at
    // 0.3.
    const auto first = static_cast<long long>(std::ceil(minimum / step - 1e-9));
    const auto last = static_cast<long long>(std::floor(maximum / step + 1e-9));
    for (long long k = first; k <= last; ++k) {
        ticks.push_back({k, static_cast<double>(k) * step});
    }
    return ticks;
}

// The smallest of 1, 2, 5, 10, 20, 50 ... that is at least n, so that the
// labels left out of a crowded scale leave round numbers behind.
long long roundMultipleOf(double n) {
    constexpr long long Largest = 1'000'000'000'000;
    // For n = 3.2 the first decade already gives 5; for 12 the second one gives 20. An n of 1 or
    // less gives 1, which keeps every label.
    for (long long decade = 1; decade < Largest; decade *= 10) {
        for (long long factor : {1, 2, 5}) {
            if (static_cast<double>(decade * factor) >= n) {
                return decade * factor;
            }
        }
    }
    // Reached for an n above 5e11, or a NaN, for which each comparison above is false.
    return Largest;
}

// The widget's font, made smaller, down to a limit, until the caption fits.
QFont captionFont(QFont font, const QString& caption, double width) {
    // From 10 points the sizes tried are 10, 9.5 and so on down to 6. If none fits, the smallest
    // one tried is returned and paintEvent elides the caption.
    const double full = font.pointSizeF();
    for (double size = full; size > 0 && size >= full * 0.6; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font).horizontalAdvance(caption) <= width) {
            break;
        }
    }
    return font;
}

QPolygonF leftPointingTriangle(double tipX, double y) {
    return QPolygonF({QPointF(tipX, y), QPointF(tipX + MarkerSize, y - MarkerSize / 2),
                      QPointF(tipX + MarkerSize, y + MarkerSize / 2)});
}

} // namespace

// The geometry of one paint. Heights grow downwards, so scaleTop is the smaller number although it
// stands for the maximum. It depends on the font, the size, the caption and the scale, and is
// therefore not kept between paints.
struct ThermometerGauge::Parts {
    QFont captionFont;
    QFont labelFont;
    double labelHeight = 0;
    QRectF captionArea;
    double labelLeft = 0;
    double labelWidth = 0;
    double tickRight = 0;
    QRectF tube;
    QPointF bulbCentre;
    double bulbRadius = 0;
    double scaleTop = 0;
    double scaleBottom = 0;
};

ThermometerGauge::ThermometerGauge(QWidget* parent)
    : QWidget(parent) {}

void ThermometerGauge::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

// A reading sets the value, the scale and sometimes the peaks: the gauge is
// painted again only when one of them moved.
void ThermometerGauge::setValue(double value) {
    // The value alone does not decide: after setPeaks(10, 20), setting an unchanged 25 again must
    // still push the maximum peak to 25.
    if (value == value_ && value >= peakMinimum_ && value <= peakMaximum_) {
        return;
    }
    value_ = value;
    if (value < peakMinimum_) {
        peakMinimum_ = value;
    }
    if (value > peakMaximum_) {
        peakMaximum_ = value;
    }
    update();
}

void ThermometerGauge::setScale(double minimum, double maximum) {
    // Ends given in reverse are put in order; otherwise the span would be negative and levelOf
    // would place everything at the bottom.
    if (minimum > maximum) {
        std::swap(minimum, maximum);
    }
    if (minimum == minimum_ && maximum == maximum_) {
        return;
    }
    minimum_ = minimum;
    maximum_ = maximum;
    update();
}

// The steps are stored unchecked; ticksOf draws no ticks for one that is zero or negative.
void ThermometerGauge::setSteps(double smallStep, double step) {
    smallStep_ = smallStep;
    step_ = step;
    update();
}

// Places the peaks outright, inwards too, which setValue never does. Giving the current value for
// both starts the tracking anew.
void ThermometerGauge::setPeaks(double minimum, double maximum) {
    if (minimum == peakMinimum_ && maximum == peakMaximum_) {
        return;
    }
    peakMinimum_ = minimum;
    peakMaximum_ = maximum;
    update();
}

void ThermometerGauge::setColumnColor(const QColor& color) {
    columnColor_ = color;
    update();
}

void ThermometerGauge::setTubeColor(const QColor& color) {
    tubeColor_ = color;
    update();
}

QSize ThermometerGauge::sizeHint() const {
    return QSize(60, 250);
}

// Lays out labels, ticks, bulb and markers from left to right, and caption, tube and bulb from top
// to bottom. The text is measured first because the positions follow from it.
ThermometerGauge::Parts ThermometerGauge::measureParts() const {
    Parts parts;
    parts.labelFont = font();
    // A font sized in pixels reports a point size of -1 and keeps its size, as setPointSizeF needs
    // a positive number.
    if (parts.labelFont.pointSizeF() > 0) {
        parts.labelFont.setPointSizeF(parts.labelFont.pointSizeF() * 0.85);
    }
    const QFontMetricsF labelMetrics(parts.labelFont);
    parts.labelHeight = labelMetrics.height();
    // All labels are measured, since the widest need not be the last: -10 takes more room than 50.
    for (const Tick& tick : ticksOf(minimum_, maximum_, step_)) {
        parts.labelWidth =
            std::max(parts.labelWidth, labelMetrics.horizontalAdvance(QString::number(tick.value)));
    }

    const QRectF area = QRectF(contentsRect()).adjusted(Margin, Margin, -Margin, -Margin);
    parts.captionFont = captionFont(font(), caption_, area.width());
    const double captionHeight =
        caption_.isEmpty() ? 0 : QFontMetricsF(parts.captionFont).height() + Margin;
    parts.captionArea = QRectF(area.left(), area.top(), area.width(), captionHeight);

    // An area 56 wide gives a bulb 16 across and a tube of 8. The clamp holds the bulb at 10 below
    // a width of 35 and at 22 above 77.
    const double bulbDiameter = std::clamp(area.width() / 3.5, 10.0, 22.0);
    const double tubeWidth = bulbDiameter / 2;
    const double groupWidth =
        parts.labelWidth + Margin + MajorTick + 1 + bulbDiameter + 1 + MarkerSize;
    // Centres the group. One too wide for the area starts at the left edge and runs over on the
    // right.
    parts.labelLeft = area.left() + std::max(0.0, (area.width() - groupWidth) / 2);
    parts.tickRight = parts.labelLeft + parts.labelWidth + Margin + MajorTick;

    parts.bulbRadius = bulbDiameter / 2;
    parts.bulbCentre =
        QPointF(parts.tickRight + 1 + parts.bulbRadius, area.bottom() - parts.bulbRadius);
    // Half a label height is left free because the top label is centred on its tick and would
    // otherwise reach up into the caption.
    const double tubeTop = parts.captionArea.bottom() + parts.labelHeight / 2;
    parts.tube = QRectF(parts.bulbCentre.x() - tubeWidth / 2, tubeTop, tubeWidth,
                        parts.bulbCentre.y() - tubeTop);
    // Both ends of the scale lie in the straight part of the tube: below its rounded top, and high
    // enough that a marker at the minimum ends where the bulb begins. With a bulb of 16 that is 5
    // below the tube's top and 11 above the bulb's centre.
    parts.scaleTop = tubeTop + tubeWidth / 2 + 1;
    parts.scaleBottom = parts.bulbCentre.y() - parts.bulbRadius - MarkerSize / 2;
    return parts;
}

// The height of a value on the scale; values off the scale sit at its ends.
double ThermometerGauge::levelOf(const Parts& parts, double value) const {
    const double span = maximum_ - minimum_;
    // Equal ends leave no span to divide by, so each value sits at the bottom.
    if (!(span > 0)) {
        return parts.scaleBottom;
    }
    // On a scale of 0 to 50 drawn from 230 up to 30, a value of 20 is a fraction of 0.4 and lands
    // at 150; a value of 60 is held at 30.
    const double fraction = (std::clamp(value, minimum_, maximum_) - minimum_) / span;
    return parts.scaleBottom - fraction * (parts.scaleBottom - parts.scaleTop);
}

void ThermometerGauge::paintEvent(QPaintEvent*) {
    const Parts parts = measureParts();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(parts.captionFont);
    painter.drawText(parts.captionArea, Qt::AlignHCenter | Qt::AlignTop,
                     QFontMetricsF(parts.captionFont)
                         .elidedText(caption_, Qt::ElideRight, parts.captionArea.width()));
    // A widget too low for the scale shows just its caption; going on would draw the scale upside
    // down.
    if (parts.scaleBottom <= parts.scaleTop) {
        return;
    }
    paintScale(painter, parts);
    paintTube(painter, parts);
    paintPeaks(painter, parts);
}

void ThermometerGauge::paintScale(QPainter& painter, const Parts& parts) const {
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    for (const Tick& tick : ticksOf(minimum_, maximum_, smallStep_)) {
        const double y = levelOf(parts, tick.value);
        painter.drawLine(QPointF(parts.tickRight - MinorTick, y), QPointF(parts.tickRight, y));
    }

    const std::vector<Tick> ticks = ticksOf(minimum_, maximum_, step_);
    if (ticks.empty()) {
        return;
    }
    // Label only every so many steps where the labels would overlap.
    const double span = maximum_ - minimum_;
    long long labelEvery = 1;
    if (span > 0) {
        // With steps 10 apart and labels 15 high the quotient is 1.5, so every second step is
        // labelled. The ticks found above guarantee that step_ is positive here.
        const double stepHeight = (parts.scaleBottom - parts.scaleTop) * step_ / span;
        labelEvery = roundMultipleOf(parts.labelHeight / stepHeight);
    }
    painter.setFont(parts.labelFont);
    for (const Tick& tick : ticks) {
        const double y = levelOf(parts, tick.value);
        painter.drawLine(QPointF(parts.tickRight - MajorTick, y), QPointF(parts.tickRight, y));
        if (tick.multiple % labelEvery == 0) {
            const QRectF box(parts.labelLeft, y - parts.labelHeight / 2, parts.labelWidth,
                             parts.labelHeight);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(tick.value));
        }
    }
}

void ThermometerGauge::paintTube(QPainter& painter, const Parts& parts) const {
    const double radius = parts.tube.width() / 2;
    QPainterPath tube;
    tube.addRoundedRect(parts.tube, radius, radius);
    QPainterPath bulb;
    bulb.addEllipse(parts.bulbCentre, parts.bulbRadius, parts.bulbRadius);
    // United, tube and bulb have one outline without inner edges. It serves as background, as the
    // mask for the column and as the border, which is drawn last so that the fills do not cover
    // it.
    const QPainterPath outline = tube.united(bulb);

    painter.fillPath(outline, tubeColor_);
    const double level = levelOf(parts, value_);
    // As wide as the bulb and reaching to its bottom; the intersection trims it to shape. The
    // lowest level lies above the bulb, so the bulb stays filled even at the minimum.
    const QRectF column(parts.bulbCentre.x() - parts.bulbRadius, level, 2 * parts.bulbRadius,
                        parts.bulbCentre.y() + parts.bulbRadius - level);
    QPainterPath filled;
    filled.addRect(column);
    painter.fillPath(outline.intersected(filled), columnColor_);

    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

// Peaks off the scale are drawn at its nearer end. Where both peaks meet, the maximum covers the
// minimum because it is drawn second.
void ThermometerGauge::paintPeaks(QPainter& painter, const Parts& parts) const {
    const double tipX = parts.tube.right() + 1;
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::yellow);
    painter.drawPolygon(leftPointingTriangle(tipX, levelOf(parts, peakMinimum_)));
    painter.setBrush(Qt::blue);
    painter.drawPolygon(leftPointingTriangle(tipX, levelOf(parts, peakMaximum_)));
}

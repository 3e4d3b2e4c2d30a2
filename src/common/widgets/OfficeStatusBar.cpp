#include "OfficeStatusBar.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTimer>

namespace {

QLabel* newPanelLabel(QWidget* parent, int width, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setMinimumWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

OfficeStatusBar::OfficeStatusBar(const Clock& clock, QWidget* parent)
    : QStatusBar(parent)
    , clock_(clock)
    , progress_(new QProgressBar(this))
    , ticker_(new QTimer(this)) {
    setSizeGripEnabled(true);
    texts_[StatePanel] = newPanelLabel(this, 150, Qt::AlignLeft);
    texts_[TextPanel] = newPanelLabel(this, 270, Qt::AlignLeft);
    texts_[ClockPanel] = newPanelLabel(this, 130, Qt::AlignHCenter);

    progress_->setFixedWidth(125);
    progress_->setMaximumHeight(16);
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->setValue(0);

    addWidget(texts_[StatePanel]);
    addWidget(progress_);
    addWidget(texts_[TextPanel]);
    addWidget(texts_[ClockPanel]);

    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &OfficeStatusBar::refreshClock);
    refreshClock();
}

void OfficeStatusBar::showEvent(QShowEvent* event) {
    QStatusBar::showEvent(event);
    refreshClock();
    ticker_->start();
}

void OfficeStatusBar::hideEvent(QHideEvent* event) {
    ticker_->stop();
    QStatusBar::hideEvent(event);
}

// QProgressBar paints itself at once on every step it takes, a paint and a
// flush to the screen of their own; the step joins the window's next paint
// instead, with the reading or the tick that moved it.
void OfficeStatusBar::moveProgress(int minimum, int maximum, int position) {
    // Turning updates back on asks for a paint even when nothing moved.
    if (minimum == progress_->minimum() && maximum == progress_->maximum() &&
        position == progress_->value())
        return;
    progress_->setUpdatesEnabled(false);
    progress_->setRange(minimum, maximum);
    progress_->setValue(position);
    progress_->setUpdatesEnabled(true);
}

QLabel* OfficeStatusBar::textPanel(int panel) const {
    return panel >= 0 && panel < PanelCount ? texts_[panel] : nullptr;
}

QString OfficeStatusBar::panelText(int panel) const {
    const QLabel* label = textPanel(panel);
    return label ? label->text() : QString();
}

void OfficeStatusBar::setPanelText(int panel, const QString& text) {
    if (QLabel* label = textPanel(panel)) {
        label->setText(text);
    }
}

int OfficeStatusBar::progressMaximum() const {
    return progress_->maximum();
}

void OfficeStatusBar::setProgressMaximum(int maximum) {
    // An empty range would turn the bar into a busy indicator.
    const int top = qMax(maximum, 1);
    moveProgress(0, top, qMin(progressPosition(), top));
}

int OfficeStatusBar::progressPosition() const {
    // A bar reset by a range change reports one below its minimum.
    return qMax(progress_->value(), 0);
}

void OfficeStatusBar::setProgressPosition(int position) {
    moveProgress(0, progress_->maximum(), qBound(0, position, progress_->maximum()));
}

void OfficeStatusBar::setClockFormat(const QString& format) {
    clockFormat_ = format;
    refreshClock();
}

void OfficeStatusBar::refreshClock() {
    texts_[ClockPanel]->setText(QLocale::c().toString(clock_.now(), clockFormat_));
}

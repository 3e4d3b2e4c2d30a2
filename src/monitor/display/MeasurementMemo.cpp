#include "MeasurementMemo.h"

#include "MemoLineModel.h"

#include <QScrollBar>

MeasurementMemo::MeasurementMemo(QWidget* parent)
    : LineListView(parent)
    , model_(new MemoLineModel(this)) {
    setModel(model_);
    followNewLines();
}

void MeasurementMemo::appendLine(const QString& line) {
    model_->appendLine(line);
}

void MeasurementMemo::clear() {
    model_->clear();
}

int MeasurementMemo::lineCount() const {
    return model_->lineCount();
}

QString MeasurementMemo::line(int index) const {
    return model_->line(index);
}

QString MeasurementMemo::text() const {
    return QString::fromUtf8(model_->utf8Text());
}

MemoContents MeasurementMemo::contents() const {
    return {model_->generation(), model_->utf8Size(),
            [model = model_](qsizetype from) { return model->utf8From(from); }};
}

QByteArray MeasurementMemo::utf8Text() const {
    return model_->utf8Text();
}

// Following the scroll range keeps the newest line in view whatever changes the
// range (new lines, a resize, a new font), and leaves the view alone while the
// user reads further up.
void MeasurementMemo::followNewLines() {
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { atBottom_ = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (atBottom_) {
            bar->setValue(maximum);
        }
    });
}

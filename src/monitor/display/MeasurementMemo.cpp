#include "MeasurementMemo.h"

#include "MemoLineModel.h"
#include "ReadingHistory.h"

#include <QScrollBar>

MeasurementMemo::MeasurementMemo(ReadingHistory& history, QWidget* parent)
    : LineListView(parent)
    , history_(history)
    , model_(new MemoLineModel(history, this)) {
    setModel(model_);
    followNewLines();
}

void MeasurementMemo::clear() {
    history_.clearMemo();
}

int MeasurementMemo::lineCount() const {
    return model_->lineCount();
}

QString MeasurementMemo::line(int index) const {
    return model_->line(index);
}

QString MeasurementMemo::text() const {
    return QString::fromUtf8(utf8Text());
}

MemoContents MeasurementMemo::contents() const {
    const qint64 begin = history_.memoBegin();
    return {history_.memoGeneration(), history_.end() - begin,
            [&history = history_, begin](qint64 from, qint64 to) {
                return history.memoText(begin + from, begin + to);
            }};
}

QByteArray MeasurementMemo::utf8Text() const {
    return history_.memoText(history_.memoBegin(), history_.end());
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

#pragma once

#include "AutoSaveWriter.h"
#include "LineListView.h"

class MemoLineModel;
class ReadingHistory;

// The measurement memo: a read-only, virtualised view of the readings kept
// in the history since its last clear, one line each, so that a month of
// readings stays small and quick.
class MeasurementMemo : public LineListView {
    Q_OBJECT

public:
    explicit MeasurementMemo(ReadingHistory& history, QWidget* parent = nullptr);

    void clear();
    int lineCount() const;
    QString line(int index) const;
    // All lines joined with CR LF, each line ended by one.
    QString text() const;
    // The same text in UTF-8.
    QByteArray utf8Text() const;
    // The lines as the autosave takes them: those from a given line on.
    MemoContents contents() const;

private:
    void followNewLines();

    ReadingHistory& history_;
    MemoLineModel* model_;
    bool atBottom_ = true;
};

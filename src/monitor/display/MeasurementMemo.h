#pragma once

#include "AutoSaveWriter.h"
#include "LineListView.h"

class MemoLineModel;

// The measurement memo: a read-only, virtualised view over a compact store
// of text lines, so that a week of readings stays small and quick.
class MeasurementMemo : public LineListView {
    Q_OBJECT

public:
    explicit MeasurementMemo(QWidget* parent = nullptr);

    void appendLine(const QString& line);
    void clear();
    int lineCount() const;
    QString line(int index) const;
    // All lines joined with CR LF, each line ended by one.
    QString text() const;
    // The same text in UTF-8, shared with the store rather than copied.
    QByteArray utf8Text() const;
    // The lines as the autosave takes them: what is new since a given size.
    MemoContents contents() const;

private:
    void followNewLines();

    MemoLineModel* model_;
    bool atBottom_ = true;
};

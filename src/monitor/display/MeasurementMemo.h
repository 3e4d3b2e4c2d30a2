#pragma once

#include <QListView>
#include <QStringList>

class MemoLineModel;

// The measurement memo: a read-only, virtualised view over a compact store
// of text lines, so that a week of readings stays small and quick.
class MeasurementMemo : public QListView {
    Q_OBJECT

public:
    explicit MeasurementMemo(QWidget* parent = nullptr);

    void appendLine(const QString& line);
    void clear();
    int lineCount() const;
    QString line(int index) const;
    // All lines joined with CR LF, each line ended by one.
    QString text() const;

private:
    MemoLineModel* model_;
};

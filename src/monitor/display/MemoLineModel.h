#pragma once

#include <QAbstractListModel>

class ReadingHistory;

// The memo's lines as a list model: one row per reading of the history
// since the memo's last clear, its text made when a view asks for it.
class MemoLineModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit MemoLineModel(const ReadingHistory& history, QObject* parent = nullptr);

    int lineCount() const { return lines_; }
    // An index outside the lines gives an empty text.
    QString line(int index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void lineAdded();
    void linesCleared();

    const ReadingHistory& history_;
    // Counted here rather than asked of the history, which has already grown
    // when it tells: views must see the count change between the insertion's
    // two notices.
    int lines_ = 0;
};

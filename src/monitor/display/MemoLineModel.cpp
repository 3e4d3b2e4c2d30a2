/*
 * Follows the history's signals with a row count of its own and makes a row's text on request by
 * adding the row to the memo's first index, so clearing the memo changes which reading row 0
 * shows.
 */
#include "MemoLineModel.h"

#include "ReadingHistory.h"

MemoLineModel::MemoLineModel(const ReadingHistory& history, QObject* parent)
    : QAbstractListModel(parent)
    , history_(history)
    , lines_(int(history.end() - history.memoBegin())) {
    connect(&history, &ReadingHistory::appended, this, &MemoLineModel::lineAdded);
    connect(&history, &ReadingHistory::memoCleared, this, &MemoLineModel::linesCleared);
}

void MemoLineModel::lineAdded() {
    // The new row goes after the last one: with 5 lines, first and last are both 5, and the count
    // is 6 by the second notice.
    beginInsertRows(QModelIndex(), lines_, lines_);
    ++lines_;
    endInsertRows();
}

void MemoLineModel::linesCleared() {
    beginResetModel();
    lines_ = 0;
    endResetModel();
}

QString MemoLineModel::line(int index) const {
    if (index < 0 || index >= lines_)
        return QString();
    return history_.memoLine(history_.memoBegin() + index);
}

int MemoLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lineCount();
}

QVariant MemoLineModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return QVariant();
    }
    return line(index.row());
}

Qt::ItemFlags MemoLineModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

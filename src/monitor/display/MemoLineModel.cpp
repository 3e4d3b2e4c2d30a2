#include "MemoLineModel.h"

namespace {
constexpr char LineEnd[] = "\r\n";
constexpr qsizetype LineEndLength = 2;

// Grows by a quarter instead of doubling: a week of lines then wastes at
// most a fifth of the store, where doubling could waste half.
qsizetype grownCapacity(qsizetype needed) {
    return needed + needed / 4 + 4096;
}
} // namespace

MemoLineModel::MemoLineModel(QObject* parent)
    : QAbstractListModel(parent) {}

void MemoLineModel::appendLine(const QString& line) {
    const int row = lineCount();
    beginInsertRows(QModelIndex(), row, row);
    const QByteArray bytes = line.toUtf8();
    const qsizetype needed = text_.size() + bytes.size() + LineEndLength;
    if (needed > text_.capacity())
        text_.reserve(grownCapacity(needed));
    if (starts_.size() == starts_.capacity())
        starts_.reserve(static_cast<std::size_t>(grownCapacity(lineCount() + 1)));
    starts_.push_back(text_.size());
    text_.append(bytes);
    text_.append(LineEnd, LineEndLength);
    endInsertRows();
}

void MemoLineModel::clear() {
    beginResetModel();
    // Swapping with empty containers hands the memory back, which clear()
    // alone would keep.
    QByteArray().swap(text_);
    std::vector<qsizetype>().swap(starts_);
    ++generation_;
    endResetModel();
}

QString MemoLineModel::line(int index) const {
    if (index < 0 || index >= lineCount()) {
        return QString();
    }
    const auto row = static_cast<std::size_t>(index);
    const qsizetype start = starts_[row];
    const qsizetype end = row + 1 < starts_.size() ? starts_[row + 1] : text_.size();
    return QString::fromUtf8(text_.constData() + start, end - start - LineEndLength);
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

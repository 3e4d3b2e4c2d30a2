#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <vector>

// Text lines kept as one UTF-8 buffer in the layout of the log file (every
// line ended by CR LF) plus the start offset of each line, both grown by a
// quarter at a time. A week of one line a second costs about 45 bytes a line,
// appending is amortised constant time, and the whole text is the buffer
// itself, ready to be written out.
class MemoLineModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit MemoLineModel(QObject* parent = nullptr);

    void appendLine(const QString& line);
    void clear();
    int lineCount() const { return static_cast<int>(starts_.size()); }
    // An index outside the lines gives an empty text.
    QString line(int index) const;
    // All lines, each ended by CR LF, in UTF-8.
    QByteArray utf8Text() const { return text_; }
    qsizetype utf8Size() const { return text_.size(); }
    // The text from byte `from` on; only the whole text is shared, not copied.
    QByteArray utf8From(qsizetype from) const { return from == 0 ? text_ : text_.sliced(from); }
    // Which run of lines it holds: a new one after each clear.
    quint64 generation() const { return generation_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QByteArray text_;
    std::vector<qsizetype> starts_;
    quint64 generation_ = 0;
};

#pragma once

#include <QAbstractItemView>

#include <optional>

// A read-only list view whose rows are all one line of text high. With every
// row the same height the view needs no per-row layout: adding rows costs the
// same with a week of them as with none, where QListView lays every row out
// again after each insertion. Scrolls by whole rows and shows the first
// column of a flat model.
class LineListView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit LineListView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    // Out of sight (hidden or minimised) new rows are neither measured nor
    // laid out; the first show does both for all of them at once.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int rowCount() const;
    int rowHeight() const;
    int firstVisibleRow() const;
    int fullyVisibleRows() const;
    int contentWidth() const;
    int rowAtY(int y) const;
    QModelIndex indexOfRow(int row) const;
    void measureRows(int first, int last);

    int widestRow_ = 0;
    bool seen_ = false;
    // The first row added while out of sight.
    std::optional<int> unmeasuredFrom_;
};

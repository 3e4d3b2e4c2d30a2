/*
 * Shows a flat model as single lines of text of equal height, so that positions come from
 * arithmetic on row numbers instead of a stored layout. The vertical scroll bar counts whole rows
 * and its value is the first visible row; painting, hit testing and selection convert between rows
 * and viewport pixels from there. The state kept is the widest text measured so far, whether the
 * view is on show, and the first row still to be measured. Insertions either measure at once or,
 * out of sight, only move that first row, and the next show catches up before a delayed layout
 * refreshes the scroll bar ranges.
 */
#include "LineListView.h"

#include "common/widgets/SteadyScrollBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {
// Room the item delegate takes beside the text.
constexpr int TextMargin = 8;
} // namespace

LineListView::LineListView(QWidget* parent)
    : QAbstractItemView(parent) {
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

int LineListView::rowCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// The extra 4 pixels are part of every position computed here, so painting and hit testing must
// both take the height from this method.
int LineListView::rowHeight() const {
    return fontMetrics().height() + 4;
}

int LineListView::firstVisibleRow() const {
    return verticalScrollBar()->value();
}

// Leaves out a row cut off at the bottom: a viewport of 100 pixels with rows of 18 gives 5. At
// least 1, so that paging still moves in a viewport lower than one row.
int LineListView::fullyVisibleRows() const {
    return std::max(1, viewport()->height() / rowHeight());
}

// Never narrower than the viewport, so short rows are painted across its full width and the
// horizontal scroll range cannot turn negative.
int LineListView::contentWidth() const {
    return std::max(viewport()->width(), widestRow_ + TextMargin);
}

// The row under a height in the viewport, which may lie past the last row.
int LineListView::rowAtY(int y) const {
    return firstVisibleRow() + y / rowHeight();
}

// An invalid index answers a row out of range or a view without a model. Hit testing and cursor
// movement rely on this instead of checking the row themselves.
QModelIndex LineListView::indexOfRow(int row) const {
    if (!model() || row < 0 || row >= rowCount()) {
        return QModelIndex();
    }
    return model()->index(row, 0, rootIndex());
}

QRect LineListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) {
        return QRect();
    }
    const int height = rowHeight();
    // Viewport coordinates: with first visible row 5 and rows of 18 pixels, row 7 starts at y =
    // 36. A row scrolled off the top gets a negative y.
    return QRect(-horizontalOffset(), (index.row() - firstVisibleRow()) * height, contentWidth(),
                 height);
}

void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) {
        return;
    }
    // The cases may put the first row below 0 or past the end of the range; setValue brings it
    // back within the scroll bar's limits.
    const int row = index.row();
    const int visible = fullyVisibleRows();
    int first = firstVisibleRow();
    switch (hint) {
    case EnsureVisible:
        if (row < first) {
            first = row;
        } else if (row >= first + visible) {
            // Scrolls just far enough to make the row the last full one: with 5 rows visible, row
            // 17 gives first = 13, showing 13 to 17.
            first = row - visible + 1;
        }
        break;
    case PositionAtTop:
        first = row;
        break;
    case PositionAtBottom:
        first = row - visible + 1;
        break;
    case PositionAtCenter:
        first = row - visible / 2;
        break;
    }
    verticalScrollBar()->setValue(first);
}

QModelIndex LineListView::indexAt(const QPoint& point) const {
    // Integer division rounds toward zero, so without this check a point slightly above the
    // viewport would hit the first visible row.
    if (point.y() < 0) {
        return QModelIndex();
    }
    return indexOfRow(rowAtY(point.y()));
}

// Starts the width afresh, so it can also shrink here. All rows are measured, even out of sight,
// which is why no unmeasured row is left pending.
void LineListView::reset() {
    widestRow_ = 0;
    unmeasuredFrom_.reset();
    measureRows(0, rowCount() - 1);
    QAbstractItemView::reset();
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int last = rowCount() - 1;
    // Without a current row, -1 makes a step down land on row 0; other moves that end below 0 are
    // clamped to it as well.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    int row = current;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = current - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = current + 1;
        break;
    case MovePageUp:
        row = current - fullyVisibleRows();
        break;
    case MovePageDown:
        row = current + fullyVisibleRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = last;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // In an empty list the clamp gives row 0, which indexOfRow turns into an invalid index.
    return indexOfRow(std::clamp(row, 0, std::max(0, last)));
}

int LineListView::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

int LineListView::verticalOffset() const {
    // In pixels, while the scroll bar itself counts rows.
    return firstVisibleRow() * rowHeight();
}

bool LineListView::isIndexHidden(const QModelIndex&) const {
    return false;
}

void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const int last = rowCount() - 1;
    const QRect area = rect.normalized();
    const int top = std::max(0, rowAtY(std::max(0, area.top())));
    const int bottom = std::min(last, rowAtY(std::max(0, area.bottom())));
    QItemSelection selection;
    // An empty list gives bottom = -1 and selects nothing. The empty selection is still passed on,
    // since the command may ask for the old one to be cleared.
    if (top <= bottom) {
        selection.select(indexOfRow(top), indexOfRow(bottom));
    }
    selectionModel()->select(selection, command);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection& selection) const {
    const int first = firstVisibleRow();
    // One row more than fit whole, to take in the row cut off at the bottom edge.
    const int last = first + fullyVisibleRows();
    const int height = rowHeight();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex()) {
            continue;
        }
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom) {
            region +=
                QRect(0, (top - first) * height, viewport()->width(), (bottom - top + 1) * height);
        }
    }
    return region;
}

void LineListView::updateGeometries() {
    const int visible = fullyVisibleRows();
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // The highest value puts the last row at the bottom: 100 rows with 5 visible give 0 to 95.
    // When all rows fit, the range is 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - visible));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth());
    horizontalScrollBar()->setRange(0, contentWidth() - viewport()->width());
    QAbstractItemView::updateGeometries();
}

void LineListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    // Only rows touched by the exposed area are painted, so the cost does not grow with the length
    // of the list.
    const int first = std::max(0, rowAtY(event->rect().top()));
    const int last = std::min(rowCount() - 1, rowAtY(event->rect().bottom()));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        // A fresh copy for each row keeps the selected and focus states from carrying over to the
        // next one.
        QStyleOptionViewItem rowOption = option;
        rowOption.rect = visualRect(index);
        if (selectionModel()->isSelected(index)) {
            rowOption.state |= QStyle::State_Selected;
        }
        if (index == current && hasFocus()) {
            rowOption.state |= QStyle::State_HasFocus;
        }
        itemDelegateForIndex(index)->paint(&painter, rowOption, index);
    }
}

// Rows are whole-row steps apart, so the cheap way is to paint afresh.
void LineListView::scrollContentsBy(int, int) {
    viewport()->update();
}

void LineListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Widths measured in the old font no longer count, and measureRows only ever raises the
        // maximum, so it has to start from 0.
        widestRow_ = 0;
        measureRows(0, rowCount() - 1);
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

void LineListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    if (parent != rootIndex()) {
        QAbstractItemView::rowsInserted(parent, start, end);
        return;
    }
    // Keeps the lowest start: with 40 pending, an insertion at 10 makes it 10. The show then
    // measures from there to the end, perhaps some rows twice, which does no harm to a maximum.
    if (!seen_) {
        // The base class would only arm a timer to fetch more rows, which a
        // model with all its rows at hand never has.
        unmeasuredFrom_ = std::min(unmeasuredFrom_.value_or(start), start);
        return;
    }
    measureRows(start, end);
    // Once per pass of the event loop, however many rows arrive in it.
    scheduleDelayedItemsLayout();
    QAbstractItemView::rowsInserted(parent, start, end);
}

// Moves the pending start along with the rows. With 100 pending, removing 0 to 9 gives 90, and
// removing 95 to 104 gives 95, the first row after the gap. The widest width stays, even if its
// row goes. The layout is delayed because the rows are still in the model at this point.
void LineListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    if (parent != rootIndex())
        return;
    if (unmeasuredFrom_ && *unmeasuredFrom_ > start)
        unmeasuredFrom_ = std::max(start, *unmeasuredFrom_ - (end - start + 1));
    if (seen_)
        scheduleDelayedItemsLayout();
}

void LineListView::showEvent(QShowEvent* event) {
    seen_ = true;
    if (const std::optional<int> from = std::exchange(unmeasuredFrom_, std::nullopt))
        measureRows(*from, rowCount() - 1);
    // After the measuring, so that the layout sets the horizontal range from the new width.
    scheduleDelayedItemsLayout();
    QAbstractItemView::showEvent(event);
}

void LineListView::hideEvent(QHideEvent* event) {
    seen_ = false;
    QAbstractItemView::hideEvent(event);
}

// Both ends are included. A last row before the first does nothing, which is also what keeps a
// view without a model from reaching model()->data.
void LineListView::measureRows(int first, int last) {
    const QFontMetrics metrics = fontMetrics();
    for (int row = first; row <= last; ++row) {
        const QString text = model()->data(indexOfRow(row), Qt::DisplayRole).toString();
        widestRow_ = std::max(widestRow_, metrics.horizontalAdvance(text));
    }
}

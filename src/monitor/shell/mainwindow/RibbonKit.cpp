/*
 * Builds the ribbon from the outside in: a page goes into the pager, groups go into the page's
 * row, and buttons or columns go into a group's row. The later steps find that row through the
 * parent's layout, so they work only on pages and groups made here. Helpers that make an element
 * return it for the caller to fill or keep, while Qt's parent chain owns it.
 */
#include "RibbonKit.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int RibbonIconSize = 24;

// The cast is unchecked, so the widget must carry a QHBoxLayout, as AddRibbonPage and
// AddRibbonGroup install.
QHBoxLayout* rowOf(QWidget* widget) {
    return static_cast<QHBoxLayout*>(widget->layout());
}

} // namespace

QIcon StandardIcon(QStyle::StandardPixmap icon) {
    return QApplication::style()->standardIcon(icon);
}

QWidget* AddRibbonPage(QTabWidget* pager, const char* name, const QString& caption) {
    auto* page = Named(new QWidget(pager), name);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    // A page is as wide as its groups need at least, whatever its tab widget
    // offers: a page's layout would otherwise leave it no minimum of its own.
    row->setSizeConstraint(QLayout::SetMinimumSize);
    // Must stay the last item of the row, since AddRibbonGroup inserts just before it.
    row->addStretch(1);
    pager->addTab(page, caption);
    return page;
}

QGroupBox* AddRibbonGroup(QWidget* page, const char* name, const QString& title) {
    auto* group = Named(new QGroupBox(title, page), name);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // The page's row ends with a stretch that keeps the groups to the left.
    QHBoxLayout* pageRow = rowOf(page);
    // With two groups present the row counts three items, so the new group goes in at index 2,
    // after both groups and before the stretch.
    pageRow->insertWidget(pageRow->count() - 1, group);
    return group;
}

QToolButton* AddRibbonButton(QGroupBox* group, const char* name, const QString& text,
                             QStyle::StandardPixmap icon) {
    auto* button = Named(new QToolButton(group), name);
    button->setText(text);
    button->setIcon(StandardIcon(icon));
    button->setIconSize(QSize(RibbonIconSize, RibbonIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    rowOf(group)->addWidget(button);
    return button;
}

QToolButton* AddRibbonToggle(QGroupBox* group, const char* name, const QString& text,
                             QStyle::StandardPixmap icon, bool pressed) {
    QToolButton* toggle = AddRibbonButton(group, name, text, icon);
    // Checkable comes first, because Qt ignores setChecked on a button that is not checkable.
    toggle->setCheckable(true);
    toggle->setChecked(pressed);
    return toggle;
}

// The column is made without a parent; addLayout hands it to the group's row, which then owns it.
QVBoxLayout* AddRibbonColumn(QGroupBox* group) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    rowOf(group)->addLayout(column);
    return column;
}

void AddWidgets(QBoxLayout* layout, std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
    return Named(new QLabel(text, parent), name);
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text, int width) {
    auto* edit = Named(new QLineEdit(text, parent), name);
    // Fixed in pixels, so the surrounding row neither stretches nor squeezes the field.
    edit->setFixedWidth(width);
    return edit;
}

void DisableUntilWired(std::initializer_list<QWidget*> actions) {
    for (QWidget* action : actions) {
        action->setEnabled(false);
    }
}

/*
 * Puts a translated text into whichever property a given element shows it in. The element's type
 * is found by trying casts in turn, and the first match decides which getter and setter are used.
 * Current and new text are compared before anything is set, so applying the same language twice
 * changes nothing. Elements that match no case are passed over silently.
 */
#include "ElementTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Setting only a different text spares the element a repaint and its change
// signals.
template <typename Element, typename Getter, typename Setter>
bool Take(Element* element, Getter get, Setter set, const QString& text) {
    if ((element->*get)() != text)
        (element->*set)(text);
    // True means that the element has such a text, not that it changed; callers stop looking on
    // it.
    return true;
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
// grandparent. False for anything that is not a tab page, which lets the caller try other kinds.
bool TakeTabText(QWidget* page, const QString& caption) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(page) : -1;
    if (index < 0)
        return false;
    if (tabs->tabText(index) != caption)
        tabs->setTabText(index, caption);
    return true;
}

bool TakeWidgetCaption(QWidget* widget, const QWidget* window, const QString& caption) {
    if (widget == window)
        return Take(widget, &QWidget::windowTitle, &QWidget::setWindowTitle, caption);
    // Tried before the widget's own type: a group box used as a page takes the caption on its tab,
    // not as its title.
    if (TakeTabText(widget, caption))
        return true;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return Take(button, &QAbstractButton::text, &QAbstractButton::setText, caption);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return Take(label, &QLabel::text, &QLabel::setText, caption);
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return Take(group, &QGroupBox::title, &QGroupBox::setTitle, caption);
    if (auto* menu = qobject_cast<QMenu*>(widget))
        return Take(menu, &QMenu::title, &QMenu::setTitle, caption);
    return false;
}

} // namespace

void TakeCaption(QObject* element, const QWidget* window, const QString& caption) {
    // A widget of no known kind falls through, so that a custom one can still offer a "caption"
    // property.
    if (auto* widget = qobject_cast<QWidget*>(element);
        widget && TakeWidgetCaption(widget, window, caption))
        return;
    if (auto* action = qobject_cast<QAction*>(element))
        Take(action, &QAction::text, &QAction::setText, caption);
    else if (element->property("caption").isValid())
        TakeProperty(element, "caption", caption);
}

void TakeHint(QObject* element, const QString& hint) {
    // Checked first because setProperty on an unknown name would quietly add a dynamic property.
    if (element->property("toolTip").isValid())
        TakeProperty(element, "toolTip", hint);
}

void TakeItems(QObject* element, const QString& items) {
    auto* combo = qobject_cast<QComboBox*>(element);
    if (!combo)
        return;
    // Parts are not trimmed, and an item cannot itself contain a comma. An empty list still yields
    // one empty item.
    const QStringList texts = items.split(QLatin1Char(','));
    // Renaming in place, rather than clearing and refilling, keeps the index
    // and raises no index change that a handler would take for a new choice.
    for (int i = 0; i < texts.size(); ++i) {
        if (i >= combo->count())
            combo->addItem(texts[i]);
        else if (combo->itemText(i) != texts[i])
            combo->setItemText(i, texts[i]);
    }
    // Surplus items go from the end, so the remaining ones keep their positions: with 5 items and
    // 3 texts, item 4 goes and then item 3.
    while (combo->count() > texts.size())
        combo->removeItem(combo->count() - 1);
}

void TakeProperty(QObject* element, const char* property, const QString& text) {
    if (element->property(property).toString() != text)
        element->setProperty(property, text);
}

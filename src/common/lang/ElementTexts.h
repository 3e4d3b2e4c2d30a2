#pragma once

#include <QString>

class QObject;
class QWidget;

// How each kind of element takes a text from a translation table. An element
// changes only when the text differs from what it shows, and an element
// without such a text is left alone.

// Window title for the window itself, tab text for a tab page, the text of a
// button, label, action or menu title, a group box title, or the "caption"
// property of any other object. Nothing else has a caption: edit fields and
// memos hold the user's values, and the tables carry only design-time
// contents for them.
void TakeCaption(QObject* element, const QWidget* window, const QString& caption);

// The tool tip of a widget, an action or any object with a "toolTip" property.
void TakeHint(QObject* element, const QString& hint);

// A combo box's items from a comma-separated list. The current index stays,
// and with it the choice the user made.
void TakeItems(QObject* element, const QString& items);

// Any Qt property, declared or dynamic.
void TakeProperty(QObject* element, const char* property, const QString& text);

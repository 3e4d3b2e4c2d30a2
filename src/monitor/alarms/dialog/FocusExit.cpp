/*
 * An event filter, owned by the field it watches, calls the action when focus leaves.
 */
#include "FocusExit.h"

#include <QFocusEvent>
#include <QWidget>

FocusExit::FocusExit(QWidget* field, std::function<void()> action)
    : QObject(field)
    , field_(field)
    , action_(std::move(action)) {
    field_->installEventFilter(this);
}

bool FocusExit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            action_();
    }
    // False lets the event go on, so the field still does its own focus handling after the action.
    return false;
}

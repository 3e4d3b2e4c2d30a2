/*
 * Checks key presses before the edit sees them and swallows those its rule refuses.
 */
#include "EditKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

EditKeyFilter::EditKeyFilter(QLineEdit* edit, Rule accepts)
    : QObject(edit)
    , edit_(edit)
    , accepts_(std::move(accepts)) {
    // The filter is also the edit's child, so it is deleted along with it.
    edit_->installEventFilter(this);
}

bool EditKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || event->type() != QEvent::KeyPress)
        return false;
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed.size() != 1 || !typed.front().isPrint())
        return false;
    // Returning true stops the event, so the rule's answer is inverted.
    return !accepts_(typed.front(), edit_->text());
}

/*
 * Stores the two notes and rebuilds the whole panel text from both when either changes.
 */
#include "StatusNotes.h"

#include "common/widgets/OfficeStatusBar.h"

#include <QStringList>

StatusNotes::StatusNotes(OfficeStatusBar& bar)
    : bar_(bar) {}

void StatusNotes::setAlarm(const QString& text) {
    alarm_ = text;
    show();
}

void StatusNotes::setWaiting(const QString& text) {
    waiting_ = text;
    show();
}

void StatusNotes::show() {
    QStringList notes{alarm_, waiting_};
    // Empty notes are dropped before the join, so a lone note shows without a separator.
    notes.removeAll(QString());
    bar_.setPanelText(OfficeStatusBar::TextPanel, notes.join(QStringLiteral(" · ")));
}

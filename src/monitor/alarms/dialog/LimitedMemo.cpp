/*
 * Keeps typed and pasted text within maxLength_. Both overrides ask room() first: a key that does
 * not fit is dropped, while a paste is cut to the part that fits.
 */
#include "LimitedMemo.h"

#include "AlarmTextRules.h"

#include <QKeyEvent>
#include <QMimeData>

namespace {

// The selection's text as the memo's own text would hold it.
QString SelectedLines(const QTextCursor& cursor) {
    // Qt separates the lines of a selection with U+2029; as "\n" each break is counted like one in
    // the full text.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The longest start of `text` that fits in `room`.
QString FittingStart(const QString& text, qsizetype room) {
    qsizetype used = 0;
    qsizetype end = 0;
    for (; end < text.size(); ++end) {
        // With room 4, "ab\ncd" uses 1, 2, 4, then 5, so "ab\n" is kept.
        used += text[end] == QLatin1Char('\n') ? 2 : 1;
        if (used > room)
            break;
    }
    return text.left(end);
}

bool BreaksLine(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

LimitedMemo::LimitedMemo(qsizetype maxLength, QWidget* parent)
    : QPlainTextEdit(parent)
    , maxLength_(maxLength) {}

qsizetype LimitedMemo::room() const {
    // The selection is added back because new text replaces it: limit 160, 158 used and 3 selected
    // gives 5. Text set by the program can make this negative, and then nothing more fits.
    return maxLength_ - SmsLength(toPlainText()) + SmsLength(SelectedLines(textCursor()));
}

void LimitedMemo::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.front().isPrint();
    // Backspace, arrows and the like need 0 and pass even when the memo is full.
    const qsizetype needed = BreaksLine(event) ? 2 : (printable ? 1 : 0);
    if (needed > 0 && needed > room()) {
        // Accepting stops the key here; otherwise Return could travel on to the dialog and press
        // its default button.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedMemo::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    const QString fitting = FittingStart(MemoTextFromStore(source->text()), room());
    if (!fitting.isEmpty())
        insertPlainText(fitting);
}

/*
 * Turns each prompt into a Qt dialog whose parent is the window active at that moment. The message
 * boxes take their button texts from the stored captions as they are built, so new captions reach
 * only later boxes. A notice returns at once and stays listed while it is open, whereas the other
 * prompts hold the caller in a dialog's event loop until the user closes it.
 */
#include "WidgetPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <utility>

namespace {

QMessageBox::Icon boxIcon(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// An empty caption leaves the earlier one in place, so a partial set changes only the texts it
// carries.
void WidgetPrompts::setButtonCaptions(const ButtonCaptions& captions) {
    for (auto [kept, given] :
         {std::pair{&captions_.ok, &captions.ok}, std::pair{&captions_.cancel, &captions.cancel},
          std::pair{&captions_.yes, &captions.yes}, std::pair{&captions_.no, &captions.no}}) {
        if (!given->isEmpty())
            *kept = *given;
    }
}

void WidgetPrompts::caption(QMessageBox& box) const {
    for (auto [button, text] :
         {std::pair{QMessageBox::Ok, &captions_.ok},
          std::pair{QMessageBox::Cancel, &captions_.cancel},
          std::pair{QMessageBox::Yes, &captions_.yes}, std::pair{QMessageBox::No, &captions_.no}}) {
        // button() gives null for a standard button the box does not have, so one loop serves
        // boxes with Ok alone and boxes with a pair. Without a caption Qt's own text stays.
        if (QAbstractButton* shown = box.button(button); shown && !text->isEmpty())
            shown->setText(*text);
    }
}

void WidgetPrompts::message(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    caption(box);
    box.exec();
}

// Window-modal over the active window, without an event loop of its own.
void WidgetPrompts::notice(Icon icon, const QString& title, const QString& text) {
    // Closed boxes have to leave the list before the lookup below, or a notice shown once could
    // not be shown again.
    notices_.removeIf(
        [](const auto& entry) { return !entry.value() || !entry.value()->isVisible(); });
    const QString key = title + u'\n' + text;
    if (notices_.contains(key))
        return;
    auto* box =
        new QMessageBox(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    caption(*box);
    // The box deletes itself after closing, and the QPointer in the list then turns null instead
    // of dangling.
    box->setAttribute(Qt::WA_DeleteOnClose);
    notices_.insert(key, box);
    box->open();
}

Prompts::Answer WidgetPrompts::confirm(const QString& title, const QString& text, Choice choice) {
    const bool okCancel = choice == Choice::OkCancel;
    const auto accept = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const auto refuse = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    QMessageBox box(QMessageBox::Question, title, text, accept | refuse,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    caption(box);
    // Only the accepting button counts as consent; closing the box without it gives the refusal
    // that belongs to the choice.
    if (box.exec() == accept)
        return okCancel ? Answer::Ok : Answer::Yes;
    return okCancel ? Answer::Cancel : Answer::No;
}

QString DefaultSuffix(const QString& filter) {
    // Takes the word after the first "(*." that is followed by one: "All (*.*);;Text (*.txt)"
    // gives "txt", because the second asterisk is no word character.
    const auto match = QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A name typed without its extension gets it before the question about
// replacing a file, so that the question is about the file really written.
QString WidgetPrompts::saveFileName(const QString& title, const QString& fileName,
                                    const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), title, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(DefaultSuffix(filter));
    // Cancelling returns an empty name, which the caller has to take as no choice.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString WidgetPrompts::openFileName(const QString& title, const QString& directory,
                                    const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, directory, filter);
}

QColor WidgetPrompts::chooseColor(const QColor& current) {
    return QColorDialog::getColor(current, QApplication::activeWindow());
}

void WidgetPrompts::printPreview(QPrinter& printer, const QString& title,
                                 const PagePainter& paint) {
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(title);
    // The signal comes whenever the preview needs its pages, so paint can run more than once.
    // Capturing it by reference holds because exec() returns before the caller's argument goes
    // away.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}

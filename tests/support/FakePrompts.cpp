/*
 * Answers the program's questions from queues the test has filled, without waiting for a user, and
 * records each message, question and file request in one list, in the order they came. Colours and
 * print previews are kept out of that list.
 */
#include "FakePrompts.h"

#include <QPrinter>

void FakePrompts::message(Icon icon, const QString& title, const QString& text) {
    shown_.append({icon, title, text});
}

void FakePrompts::notice(Icon icon, const QString& title, const QString& text) {
    // The false sets a notice apart from a question, which passes true here.
    shown_.append({icon, title, text, false});
}

Prompts::Answer FakePrompts::confirm(const QString& title, const QString& text, Choice choice) {
    shown_.append({Icon::Question, title, text, true, choice});
    // With no answer queued, the question counts as cancelled.
    return answers_.isEmpty() ? Answer::Cancel : answers_.dequeue();
}

QString FakePrompts::saveFileName(const QString& title, const QString&, const QString&) {
    shown_.append({Icon::Question, title, QString()});
    // An empty name stands for a dialog closed without a choice.
    return fileNames_.isEmpty() ? QString() : fileNames_.dequeue();
}

QString FakePrompts::openFileName(const QString& title, const QString&, const QString&) {
    shown_.append({Icon::Question, title, QString()});
    return fileNames_.isEmpty() ? QString() : fileNames_.dequeue();
}

QStringList FakePrompts::texts() const {
    QStringList all;
    for (const Shown& s : shown_)
        all.append(s.text);
    return all;
}

QColor FakePrompts::chooseColor(const QColor&) {
    return colourAnswer_;
}

// A PDF printer stands in for the one the user would pick, so that what the
// preview would show can be checked.
void FakePrompts::printPreview(QPrinter& printer, const QString& title, const PagePainter& paint) {
    previewTitles_.append(title);
    // Without a file to print to, only the title is kept and paint is never called.
    if (previewFile_.isEmpty())
        return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewFile_);
    paint(printer);
}

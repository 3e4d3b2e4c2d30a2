#pragma once

#include "platform/Prompts.h"

// The prompts of a program that nobody watches, the monitor run as a
// service: a box would wait for ever on a screen no one sees, so each one
// becomes a line of the diagnostic log instead. Questions get the answer
// that changes nothing, file dialogs are cancelled.
class LoggedPrompts final : public Prompts {
public:
    void message(Icon icon, const QString& title, const QString& text) override;
    void notice(Icon icon, const QString& title, const QString& text) override;
    Answer confirm(const QString& title, const QString& text, Choice choice) override;
    QString saveFileName(const QString& title, const QString& fileName,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& directory,
                         const QString& filter) override;
    QColor chooseColor(const QColor& current) override;
    void printPreview(QPrinter& printer, const QString& title, const PagePainter& paint) override;
};

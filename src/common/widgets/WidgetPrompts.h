#pragma once

#include "platform/Prompts.h"

#include <QHash>
#include <QPointer>

class QMessageBox;

// The extension of a file dialog's first filter pattern, "txt" for
// "Testo (*.txt)"; empty when it names none.
QString DefaultSuffix(const QString& filter);

// Prompts as the desktop shows them: modal boxes and dialogs over the active
// window.
class WidgetPrompts final : public Prompts {
public:
    void setButtonCaptions(const ButtonCaptions& captions) override;
    void message(Icon icon, const QString& title, const QString& text) override;
    void notice(Icon icon, const QString& title, const QString& text) override;
    Answer confirm(const QString& title, const QString& text, Choice choice) override;
    QString saveFileName(const QString& title, const QString& fileName,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& directory,
                         const QString& filter) override;
    QColor chooseColor(const QColor& current) override;
    void printPreview(QPrinter& printer, const QString& title, const PagePainter& paint) override;

private:
    void caption(QMessageBox& box) const;

    ButtonCaptions captions_;
    // By title and text; closed ones are forgotten at the next notice.
    QHash<QString, QPointer<QMessageBox>> notices_;
};

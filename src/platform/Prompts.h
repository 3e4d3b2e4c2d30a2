#pragma once

#include <QString>

#include <functional>

class QColor;
class QPrinter;

// Message boxes, confirmations, file, colour and print preview dialogs. The windows never open one
// directly, so tests can answer them without blocking.
class Prompts {
public:
    enum class Icon { Information, Warning, Critical, Question };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompts() = default;

    virtual void message(Icon icon, const QString& title, const QString& text) = 0;
    virtual Answer confirm(const QString& title, const QString& text) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(const QString& title, const QString& fileName,
                                 const QString& filter) = 0;
    virtual QString openFileName(const QString& title, const QString& directory,
                                 const QString& filter) = 0;
    // Starts from `current`; an invalid colour when the user cancels.
    virtual QColor chooseColour(const QColor& current) = 0;
    // Shows the pages `paint` draws on `printer` until the user closes the
    // preview, from which they may print.
    using PagePainter = std::function<void(QPrinter& printer)>;
    virtual void printPreview(QPrinter& printer, const QString& title,
                              const PagePainter& paint) = 0;
};

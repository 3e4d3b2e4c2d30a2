#pragma once

#include <QString>

#include <functional>

class QColor;
class QPrinter;

// Message boxes, confirmations, file, colour and print preview dialogs. The windows never open one
// directly, so tests can answer them without blocking. Texts are shown as they
// are, never as markup: many carry outside text.
class Prompts {
public:
    enum class Icon { Information, Warning, Critical, Question };
    enum class Answer { Ok, Cancel, Yes, No };
    // The buttons of a confirmation.
    enum class Choice { YesNo, OkCancel };

    // The captions of the standard buttons in the language the user chose.
    struct ButtonCaptions {
        QString ok = {};
        QString cancel = {};
        QString yes = {};
        QString no = {};
    };

    virtual ~Prompts() = default;

    // An empty caption leaves the button as it was, the desktop's own caption
    // until one is given. Prompts without buttons have nothing to caption.
    virtual void setButtonCaptions(const ButtonCaptions& captions) { (void)captions; }

    // Waits until the user has closed the box.
    virtual void message(Icon icon, const QString& title, const QString& text) = 0;
    // Leaves the caller running: for whatever a reading or a timer raises,
    // which must never hold up the next one. A box with the same title and
    // text that is still on screen is not shown again.
    virtual void notice(Icon icon, const QString& title, const QString& text) = 0;
    virtual Answer confirm(const QString& title, const QString& text,
                           Choice choice = Choice::YesNo) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(const QString& title, const QString& fileName,
                                 const QString& filter) = 0;
    virtual QString openFileName(const QString& title, const QString& directory,
                                 const QString& filter) = 0;
    // Starts from `current`; an invalid colour when the user cancels.
    virtual QColor chooseColor(const QColor& current) = 0;
    // Shows the pages `paint` draws on `printer` until the user closes the
    // preview, from which they may print.
    using PagePainter = std::function<void(QPrinter& printer)>;
    virtual void printPreview(QPrinter& printer, const QString& title,
                              const PagePainter& paint) = 0;
};

#pragma once

#include <QString>

// Message boxes, confirmations and file dialogs. The windows never open one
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
};

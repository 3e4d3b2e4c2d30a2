#pragma once

#include <QList>
#include <QObject>

#include "LanguageTranslator.h"

// The one language dispatcher of the program: holds the active language and
// switches every attached window's translator to it.
class GestioneLingua : public QObject {
    Q_OBJECT

public:
    explicit GestioneLingua(QObject* parent = nullptr);

    // Italian until the first switch.
    int activeLanguage() const { return active_; }

    // Makes the language active, has every attached translator apply it and
    // then runs each translator's change-language handler. A number that is
    // not a language is ignored.
    void setActiveLanguage(int language);

    // A window attached after a switch starts in the active language: it
    // applies it at once. Its change-language handler does not run then; a
    // window takes its message texts at creation on its own.
    void attach(LanguageTranslator* translator);
    void detach(LanguageTranslator* translator);

private:
    QList<LanguageTranslator*> translators_;
    int active_;
};

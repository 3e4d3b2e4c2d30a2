#pragma once

// What the dispatcher needs from a window's translator; keeps the dispatcher
// free of widgets.
class LanguageTranslator {
public:
    virtual ~LanguageTranslator() = default;

    // Brings the window's elements to the language.
    virtual void applyLanguage(int language) = 0;

    // Runs the window's change-language handler. The dispatcher calls it only
    // once every attached window has applied the new language, so a handler
    // never sees another window still in the old one.
    virtual void languageChanged() = 0;
};

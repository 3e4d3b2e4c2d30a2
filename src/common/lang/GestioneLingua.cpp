#include "GestioneLingua.h"

#include "Languages.h"

GestioneLingua::GestioneLingua(QObject* parent)
    : QObject(parent)
    , active_(Language::Italian) {}

void GestioneLingua::setActiveLanguage(int language) {
    if (!IsLanguage(language))
        return;
    active_ = language;
    // A handler may open or close windows: walk a copy, and skip a translator
    // detached on the way. One attached meanwhile applied the language itself.
    const QList<LanguageTranslator*> switching = translators_;
    for (LanguageTranslator* translator : switching) {
        if (translators_.contains(translator))
            translator->applyLanguage(active_);
    }
    for (LanguageTranslator* translator : switching) {
        if (translators_.contains(translator))
            translator->languageChanged();
    }
}

void GestioneLingua::attach(LanguageTranslator* translator) {
    if (translators_.contains(translator))
        return;
    translators_.append(translator);
    if (active_ != Language::Italian)
        translator->applyLanguage(active_);
}

void GestioneLingua::detach(LanguageTranslator* translator) {
    translators_.removeAll(translator);
}

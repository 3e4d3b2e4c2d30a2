/*
 * Converts between language numbers, selector positions and names. One small table serves both
 * directions of the selector mapping, so they cannot disagree. Numbers or positions outside the
 * range fall back to Italian in the mapping, and to an empty name in LanguageName.
 */
#include "Languages.h"

#include <array>

namespace {

// Selector index of each language, by language number.
constexpr std::array<int, Language::Count> SelectorIndexes = {1, 0, 2};

} // namespace

// Numbers run from 1 without gaps, so the count is also the last valid number.
bool IsLanguage(int number) {
    return number >= Language::Italian && number <= Language::Count;
}

int LanguageForSelectorIndex(int index) {
    for (int language = Language::Italian; language <= Language::Count; ++language) {
        // Position 0 does not match language 1, whose entry is 1, but matches language 2, so it
        // selects English.
        if (SelectorIndexes[language - 1] == index)
            return language;
    }
    return Language::Italian;
}

int SelectorIndexForLanguage(int language) {
    // The check also keeps an unknown number from indexing outside the table.
    return SelectorIndexes[(IsLanguage(language) ? language : Language::Italian) - 1];
}

QString LanguageName(int language) {
    switch (language) {
    case Language::Italian:
        return QStringLiteral("italiano");
    case Language::English:
        return QStringLiteral("inglese");
    case Language::Spanish:
        return QStringLiteral("spagnolo");
    default:
        return {};
    }
}

QString LanguageLogLine(int language) {
    return QStringLiteral("Lingua: ") + LanguageName(language);
}

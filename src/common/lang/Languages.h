#pragma once

#include <QString>

// The dispatcher's language numbers. A table row holds its texts in this
// order, so a number is also the row's text position plus one.
namespace Language {
inline constexpr int Italian = 1;
inline constexpr int English = 2;
inline constexpr int Spanish = 3;
inline constexpr int Count = 3;
} // namespace Language

bool IsLanguage(int number);

// The language selector lists English, Italian, Spanish in that order, which
// is not the numbering order. An index outside the list selects Italian, the
// language the windows are designed in.
int LanguageForSelectorIndex(int index);
int SelectorIndexForLanguage(int language);

// "italiano", "inglese" or "spagnolo"; empty for an unknown number.
QString LanguageName(int language);

// The diagnostic log line written at a switch, for example "Lingua: inglese".
QString LanguageLogLine(int language);

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

#include "Languages.h"

// The kinds of rows a window's table holds; each is one object of the JSON
// file under the key given by SectionKey.
enum class TableSection {
    Captions,   // "captions": element name (the window by its class name) -> caption
    Hints,      // "hints": element name -> tool tip
    Items,      // "items": combo box name -> comma-separated item list
    Properties, // "properties": "objectName.propertyName" -> property text
    Dialogs,    // "dialogs": message-box titles and buttons
    Strings,    // "strings": message identifier -> message text
};
inline constexpr int TableSectionCount = 6;

QString SectionKey(TableSection section);

// One identifier and its Italian, English and Spanish texts; an empty text
// means the row has no translation for that language.
struct TranslationRow {
    QString id;
    std::array<QString, Language::Count> texts;

    // Empty for a language number out of range.
    QString text(int language) const;
};

// A window's translation table, read from a JSON file or a Qt resource:
//   { "captions": { "ExitBtn": ["Esci", "Exit", "Salir"] }, "hints": { ... }, ... }
// Every section is optional; every row is an array of exactly three strings.
class TranslationTable {
public:
    // Both return nothing when the table cannot be read or does not have that
    // shape, and then put the reason, naming the file and the row, in *error.
    static std::optional<TranslationTable> fromFile(const QString& path, QString* error = nullptr);
    static std::optional<TranslationTable> fromJson(const QByteArray& json,
                                                    QString* error = nullptr);

    // The cell as stored: empty when the row or the language has none.
    QString text(TableSection section, const QString& id, int language) const;

    // A message text: the cell of the language, the Italian one where that
    // cell is empty, nothing for an unknown identifier.
    QString message(const QString& id, int language) const;

    // The rows of a section, sorted by identifier.
    const QList<TranslationRow>& rows(TableSection section) const;

private:
    struct Section {
        QList<TranslationRow> rows;
        QHash<QString, qsizetype> positions;
    };

    const TranslationRow* find(TableSection section, const QString& id) const;

    std::array<Section, TableSectionCount> sections_;
};

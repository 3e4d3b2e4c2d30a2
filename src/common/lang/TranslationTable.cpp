/*
 * Reads a window's texts from JSON and answers lookups by section, id and language. The root
 * object holds sections, each section holds rows, and each row is an array with one text per
 * language in number order. Loading is all or nothing: the first unknown section or malformed row
 * ends it with a reason and no table. Each loaded section keeps its rows in a list for walking
 * through, and a hash from id to list position for lookups through find.
 */
#include "TranslationTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The order must follow the TableSection values, because both directions convert between a section
// and its position here by a plain cast.
const std::array<QString, TableSectionCount>& SectionKeys() {
    static const std::array<QString, TableSectionCount> keys = {
        QStringLiteral("captions"),   QStringLiteral("hints"),   QStringLiteral("items"),
        QStringLiteral("properties"), QStringLiteral("dialogs"), QStringLiteral("strings"),
    };
    return keys;
}

std::optional<TableSection> SectionForKey(const QString& key) {
    for (int i = 0; i < TableSectionCount; ++i) {
        if (SectionKeys()[i] == key)
            return static_cast<TableSection>(i);
    }
    return std::nullopt;
}

std::optional<TranslationRow> RowFromJson(const QString& id, const QJsonValue& value) {
    const QJsonArray texts = value.toArray();
    // toArray gives an empty array for any other type, so the size test alone would already fail;
    // the row must have exactly one text per language.
    if (!value.isArray() || texts.size() != Language::Count)
        return std::nullopt;
    TranslationRow row{id, {}};
    for (int i = 0; i < Language::Count; ++i) {
        // A number or null is refused rather than turned into an empty text, which would look like
        // a missing translation.
        if (!texts[i].isString())
            return std::nullopt;
        row.texts[i] = texts[i].toString();
    }
    return row;
}

// Lets each failure be reported and returned in one statement; callers that want no reason pass
// null.
std::optional<TranslationTable> Fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

QString SectionKey(TableSection section) {
    return SectionKeys()[static_cast<int>(section)];
}

// Language 1 is at position 0. An unknown number gives an empty text instead of reading outside
// the array.
QString TranslationRow::text(int language) const {
    return IsLanguage(language) ? texts[language - 1] : QString();
}

std::optional<TranslationTable> TranslationTable::fromFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("Cannot read the translation table %1: %2")
                               .arg(path, file.errorString()));
    // A local reason, so that the path can be put in front of it and fromJson always has somewhere
    // to write, even if the caller passed null.
    QString reason;
    auto table = fromJson(file.readAll(), &reason);
    if (!table)
        return Fail(error, QStringLiteral("Translation table %1: %2").arg(path, reason));
    return table;
}

// Fills a local table that is returned only once every row has been accepted, so a caller cannot
// receive a half-read one. Sections absent from the JSON stay empty.
std::optional<TranslationTable> TranslationTable::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Fail(error, QStringLiteral("not valid JSON at offset %1: %2")
                               .arg(parseError.offset)
                               .arg(parseError.errorString()));
    if (!document.isObject())
        return Fail(error, QStringLiteral("the table is not a JSON object"));

    TranslationTable table;
    const QJsonObject root = document.object();
    for (auto section = root.begin(); section != root.end(); ++section) {
        const auto kind = SectionForKey(section.key());
        if (!kind)
            return Fail(error, QStringLiteral("unknown section \"%1\"").arg(section.key()));
        if (!section->isObject())
            return Fail(error,
                        QStringLiteral("section \"%1\" is not an object").arg(section.key()));
        Section& target = table.sections_[static_cast<int>(*kind)];
        const QJsonObject rows = section->toObject();
        for (auto entry = rows.begin(); entry != rows.end(); ++entry) {
            auto row = RowFromJson(entry.key(), entry.value());
            if (!row)
                return Fail(error, QStringLiteral("row \"%1\" of \"%2\" is not three texts")
                                       .arg(entry.key(), section.key()));
            // The size before the append is the position the row is about to get, 0 for the first.
            // The id must be read before the row is moved from. Positions, unlike pointers, stay
            // right when the list grows or the table is copied.
            target.positions.insert(row->id, target.rows.size());
            target.rows.append(std::move(*row));
        }
    }
    return table;
}

// An unknown id and a blank cell both give an empty text; there is no fallback to Italian here,
// unlike in message.
QString TranslationTable::text(TableSection section, const QString& id, int language) const {
    const TranslationRow* row = find(section, id);
    return row ? row->text(language) : QString();
}

QString TranslationTable::message(const QString& id, int language) const {
    const TranslationRow* row = find(TableSection::Strings, id);
    if (!row)
        return {};
    const QString text = row->text(language);
    // A row with texts "Errore", "Error" and "" gives "Errore" for Spanish. An unknown language
    // number also ends up with the Italian text.
    return text.isEmpty() ? row->text(Language::Italian) : text;
}

const QList<TranslationRow>& TranslationTable::rows(TableSection section) const {
    return sections_[static_cast<int>(section)].rows;
}

// The pointer leads into this table's own list, so use it before the table changes or goes away;
// null when the section has no such id.
const TranslationRow* TranslationTable::find(TableSection section, const QString& id) const {
    const Section& rows = sections_[static_cast<int>(section)];
    const auto position = rows.positions.constFind(id);
    return position == rows.positions.cend() ? nullptr : &rows.rows[*position];
}

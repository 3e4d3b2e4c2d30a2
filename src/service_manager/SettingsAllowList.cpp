/*
 * Sorts the entries of a user's settings file into values the service may take and refusals with
 * their reasons. Keys are counted first, then each entry is checked against the monitor's table
 * and its text parsed by the row's storage and type. What passes is held in a variant, whose type
 * later picks the matching write call.
 */
#include "SettingsAllowList.h"

#include "common/settings/MonitorValues.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

using Plain = decltype(AllowedValue::value);

// The value, or why it is refused.
struct Judged {
    // Empty means refused, and then `refusal` holds the reason.
    std::optional<Plain> value;
    QString refusal;
};

Judged Refuse(const QString& reason) {
    return {std::nullopt, reason};
}

// Points into the table itself, not at a copy; null for a key with no row.
const StoredValue* RowOf(const QString& key) {
    const auto& rows = MonitorValues::All;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const StoredValue& row) { return QString(row) == key; });
    return found == rows.end() ? nullptr : &*found;
}

QString TooLong() {
    return QStringLiteral("is longer than %1 bytes").arg(ServiceValueLimit);
}

// Takes "true" and "false" in either case, otherwise a whole number: "0" is false, "-1" is true,
// "yes" is refused.
Judged AsBool(const QString& text) {
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return {true, {}};
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return {false, {}};
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return Refuse(QStringLiteral("is not a boolean"));
    return {number != 0, {}};
}

Judged AsInt(const QString& text) {
    bool ok = false;
    // toInt also fails outside the range of int, so "3000000000" is refused rather than wrapped.
    const int number = text.toInt(&ok);
    if (!ok)
        return Refuse(QStringLiteral("is not a whole number"));
    return {number, {}};
}

// QSettings keeps a byte value as "@ByteArray(...)", one character a byte.
Judged AsBytes(const QString& text) {
    // Judge has checked this prefix. sizeof counts the ending null, hence the -1: head is 11, and
    // "@ByteArray(ab)" with 14 characters leaves 14 - 11 - 1 = 2, "ab".
    constexpr qsizetype head = sizeof("@ByteArray(") - 1;
    if (!text.endsWith(u')'))
        return Refuse(QStringLiteral("is not an encrypted value"));
    const QString inside = text.sliced(head, text.size() - head - 1);
    // toLatin1 cannot keep characters above 0xff, so they are refused before they could change the
    // bytes.
    if (std::any_of(inside.begin(), inside.end(), [](QChar c) { return c.unicode() > 0xff; }))
        return Refuse(QStringLiteral("is not an encrypted value"));
    if (inside.size() > ServiceValueLimit)
        return Refuse(TooLong());
    return {inside.toLatin1(), {}};
}

// A text that starts with "@" is kept by QSettings as "@@...".
Judged AsText(const QString& text) {
    // Judge lets a leading "@" through only when doubled, so dropping one restores the text:
    // "@@home" becomes "@home". The limit counts UTF-8 bytes, not characters.
    const QString plain = text.startsWith(u'@') ? text.sliced(1) : text;
    if (plain.toUtf8().size() > ServiceValueLimit)
        return Refuse(TooLong());
    return {plain, {}};
}

Judged Judge(const StoredValue& row, const QString& text) {
    const bool bytes = text.startsWith(QLatin1String("@ByteArray("));
    if (text.startsWith(u'@') && !bytes && !text.startsWith(QLatin1String("@@")))
        return Refuse(QStringLiteral("is a serialized value, not plain data"));
    // Storage is decided before type: an encrypted row takes nothing but the byte form, and the
    // other rows never do.
    if (row.kept == StoredValue::Kept::Encrypted)
        return bytes ? AsBytes(text) : Refuse(QStringLiteral("is not an encrypted value"));
    if (bytes)
        return Refuse(QStringLiteral("is a byte value, not plain data of its type"));
    switch (row.type) {
    case StoredValue::Type::Bool:
        return AsBool(text);
    case StoredValue::Type::Int:
        return AsInt(text);
    case StoredValue::Type::Text:
        break;
    }
    return AsText(text);
}

// The row is checked first because the later steps read it. The first reason found is the one
// reported, so an unknown key given twice is reported as unknown.
Judged JudgeEntry(const IniEntry& entry, const QHash<QString, int>& times) {
    const StoredValue* row = RowOf(entry.key);
    if (!row)
        return Refuse(QStringLiteral("is not a setting of the monitor"));
    if (row->copy == StoredValue::Copy::Never)
        return Refuse(QStringLiteral("is set only in the service's own settings"));
    if (!entry.unreadable.isEmpty())
        return Refuse(entry.unreadable);
    if (times.value(entry.key) > 1)
        return Refuse(QStringLiteral("is given more than once"));
    return Judge(*row, entry.text);
}

} // namespace

ServiceValues ValuesForService(const std::vector<IniEntry>& entries) {
    // Counting needs its own pass: the first of two equal keys must be refused before the second
    // is reached.
    QHash<QString, int> times;
    for (const IniEntry& entry : entries)
        ++times[entry.key];
    ServiceValues values;
    for (const IniEntry& entry : entries) {
        Judged judged = JudgeEntry(entry, times);
        // A judged value implies that JudgeEntry found the row, so RowOf cannot be null here.
        if (judged.value)
            values.allowed.push_back({*RowOf(entry.key), std::move(*judged.value)});
        else
            values.refused.push_back({entry.key, judged.refusal});
    }
    return values;
}

void WriteAllowedValue(SettingsStore::Key& key, const AllowedValue& value) {
    const QString name = value.row;
    std::visit(
        [&](const auto& plain) {
            using T = std::decay_t<decltype(plain)>;
            // The last branch takes QByteArray. A type added to the variant would land there too,
            // so it needs a branch of its own.
            if constexpr (std::is_same_v<T, bool>)
                key.writeBool(name, plain);
            else if constexpr (std::is_same_v<T, int>)
                key.writeInt(name, plain);
            else if constexpr (std::is_same_v<T, QString>)
                key.writeText(name, plain);
            else
                key.writeBytes(name, plain);
        },
        value.value);
}

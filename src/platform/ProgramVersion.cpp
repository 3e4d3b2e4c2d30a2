/*
 * Reads dotted version numbers strictly and writes them back as text; one bad part rejects the
 * whole input.
 */
#include "ProgramVersion.h"

#include <QStringList>

namespace {

constexpr qsizetype MaxParts = 4;

// toUInt alone would let signs and spaces through.
std::optional<quint32> parsePart(QStringView part) {
    // Empty text splits into one empty part, so it is refused here, as is "1..2".
    if (part.isEmpty())
        return std::nullopt;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Digits alone can still be too large: 4294967296 does not fit and is refused.
    bool ok = false;
    const uint value = part.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return quint32(value);
}

} // namespace

std::optional<ProgramVersion> ProgramVersion::parse(QStringView text) {
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() > MaxParts)
        return std::nullopt;
    ProgramVersion version;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<quint32> part = parsePart(parts[i]);
        if (!part)
            return std::nullopt;
        // Parts not given keep their initial value: "1.2" sets only the first two.
        version.parts_[size_t(i)] = *part;
    }
    return version;
}

QString ProgramVersion::toString() const {
    QStringList texts;
    for (const quint32 part : parts_)
        texts.append(QString::number(part));
    return texts.join(u'.');
}

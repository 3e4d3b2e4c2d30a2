#include "ServiceUnit.h"

#include <QFile>

namespace {

// systemd runs no program whose path holds a quote, an apostrophe or a
// backslash, and a control character would end the line.
bool Runnable(const QString& path) {
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control || c == u'"' || c == u'\'' || c == u'\\')
            return false;
    }
    return path.startsWith(u'/');
}

// One word of a command line as systemd reads it: quoted for the blanks,
// and "%" doubled so that no specifier is expanded. The unit's ":" keeps the
// "$" of variables as it is: systemd would not undo a "$$" in a path.
QString ExecWord(const QString& path) {
    return u'"' + QString(path).replace(u'%', QStringLiteral("%%")) + u'"';
}

// The package's unit with its blanks left open, built into this program.
QString UnitTemplate() {
    QFile file(QStringLiteral(":/service/Ventaro_TempMonitor.service.in"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

std::optional<QString> ServiceUnitText(const QString& monitorPath, const QString& wantedBy) {
    if (!Runnable(monitorPath))
        return std::nullopt;
    // The path last, so that nothing in it is taken for a blank.
    return UnitTemplate()
        .replace(QStringLiteral("@WANTED_BY@"), wantedBy)
        .replace(QStringLiteral("@MONITOR@"), ExecWord(monitorPath));
}

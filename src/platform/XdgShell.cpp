#include "XdgShell.h"

#include <QProcess>
#include <QStringList>

namespace {

// xdg-mime only reads the desktop's configuration; a desktop that takes
// longer than this is treated as having no application.
constexpr int QueryTimeoutMs = 3000;

} // namespace

bool XdgShell::open(const QString& fileOrUrl) {
    // Detached: without a desktop environment xdg-open waits for the viewer to exit.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {fileOrUrl});
}

bool XdgShell::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool XdgShell::hasApplicationFor(const QString& mimeType) {
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(QueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

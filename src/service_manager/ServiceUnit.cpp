#include "ServiceUnit.h"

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
// and "%" doubled so that no specifier is expanded.
QString ExecWord(const QString& path) {
    return u'"' + QString(path).replace(u'%', QStringLiteral("%%")) + u'"';
}

} // namespace

std::optional<QString> ServiceUnitText(const QString& monitorPath, const QString& wantedBy) {
    if (!Runnable(monitorPath))
        return std::nullopt;
    // The monitor says when it is up and pings the watchdog from its UI
    // thread's loop, so a hung monitor is killed and started again like a
    // failed one. Five seconds between restarts keep a monitor that fails at
    // once below systemd's start limit (five starts in ten seconds), so it is
    // tried again for as long as it fails instead of being given up.
    return QStringLiteral("[Unit]\n"
                          "Description=Avvia il programma \"Ventaro and Temperature Monitor\" "
                          "come Servizio\n"
                          "\n"
                          "[Service]\n"
                          "Type=notify\n"
                          "NotifyAccess=main\n"
                          "ExecStart=%1\n"
                          "Environment=QT_QPA_PLATFORM=offscreen\n"
                          "WatchdogSec=30\n"
                          "Restart=on-failure\n"
                          "RestartSec=5\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=%2\n")
        .arg(ExecWord(monitorPath), wantedBy);
}

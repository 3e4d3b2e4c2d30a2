#include "ScratchEnvironment.h"

#include <QDir>
#include <QFile>

ScratchEnvironment::ScratchEnvironment() {
    if (!dir_.isValid())
        return;
    valid_ = redirect("HOME", QStringLiteral("home")) &&
             redirect("XDG_CONFIG_HOME", QStringLiteral("config")) &&
             redirect("XDG_DATA_HOME", QStringLiteral("data")) &&
             redirect("XDG_CACHE_HOME", QStringLiteral("cache")) &&
             redirect("XDG_RUNTIME_DIR", QStringLiteral("runtime")) &&
             redirect("VENTARO_DATA_DIR", QStringLiteral("ventaro")) &&
             redirect("TMPDIR", QStringLiteral("tmp"));
    // Qt accepts a runtime folder only when it is its owner's alone.
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An address where no bus listens: Qt never starts one of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir_.filePath("no-bus")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool ScratchEnvironment::redirect(const char* variable, const QString& folder) {
    const QString path = dir_.filePath(folder);
    return QDir().mkpath(path) && qputenv(variable, QFile::encodeName(path));
}

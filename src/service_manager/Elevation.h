#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

// How this program starts itself again as root through pkexec: the program
// and its arguments. pkexec clears the environment, so the display's
// variables are handed on through env. Nothing without pkexec.
struct ElevatedStart {
    QString program;
    QStringList arguments;
};

std::optional<ElevatedStart> ElevationCommand(const QString& pkexecPath, const QString& ownPath,
                                              const QStringList& ownArguments,
                                              const QProcessEnvironment& environment);

// What the user reads when the program was started without root.
QString ElevationText(bool canElevate);

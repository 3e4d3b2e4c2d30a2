/*
 * Builds the command line that starts this program again through pkexec, and the text that offers
 * it. Neither function starts anything; the caller does that with the result.
 */
#include "Elevation.h"

namespace {

// What a windowed program needs to reach the user's display.
constexpr const char* DisplayVariables[] = {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY",
                                            "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"};

} // namespace

std::optional<ElevatedStart> ElevationCommand(const QString& pkexecPath, const QString& ownPath,
                                              const QStringList& ownArguments,
                                              const QProcessEnvironment& environment) {
    if (pkexecPath.isEmpty())
        return std::nullopt;
    QStringList arguments{QStringLiteral("env")};
    for (const char* name : DisplayVariables) {
        const QString variable = QString::fromLatin1(name);
        // A variable that is not set is left out, since "DISPLAY=" would set it to an empty value.
        if (environment.contains(variable))
            arguments << variable + u'=' + environment.value(variable);
    }
    // env reads the leading NAME=value words as assignments and the next word as the program,
    // giving for example "pkexec env DISPLAY=:0 <ownPath> ...", so the variables must come first.
    arguments << ownPath << ownArguments;
    return ElevatedStart{pkexecPath, arguments};
}

QString ElevationText(bool canElevate) {
    const QString need = QStringLiteral("Installing, starting and stopping the monitor's service "
                                        "needs administrator (root) rights.");
    if (canElevate)
        return need + QStringLiteral("\nStart the service manager again as administrator?");
    return need + QStringLiteral("\nStart it as root, for example with sudo.");
}

// Stores one protected value in a settings file and reports nothing: the
// test reads the file afterwards. Arguments: the file, the name, the secret.

#include "FakeClock.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    const FakeClock clock;
    InitLog({QStringLiteral("[writer] "), QString(), &clock});
    const auto key = SettingsStore(arguments[1]).open();
    if (!key)
        return 1;
    key->writeProtected(arguments[2], arguments[3]);
    return key->sync() ? 0 : 1;
}

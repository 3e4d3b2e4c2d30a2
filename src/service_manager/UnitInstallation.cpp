#include "UnitInstallation.h"

#include "ServiceSetup.h"
#include "ServiceUnit.h"
#include "platform/RootOnlyFile.h"
#include "platform/SystemdServices.h"
#include "platform/WholeFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace {

QString UnitPath(const ServiceSetup& setup) {
    return setup.unitDirectory + ServiceUnitName;
}

// Nothing when written; otherwise why not.
std::optional<QString> WriteUnit(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder of ") + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
    file.write(text.toUtf8());
    if (const std::optional<QString> failure = CommitWhole(file))
        return QStringLiteral("cannot write ") + path + QStringLiteral(": ") + *failure;
    return std::nullopt;
}

// Runs one step of systemd's; nothing when it went through.
template <typename Step> std::optional<QString> Attempt(Step step) {
    try {
        step();
        return std::nullopt;
    } catch (const ServiceError& error) {
        return QString::fromStdString(error.what());
    }
}

} // namespace

UnitReport InstallUnit(SystemdServices& services, const ServiceSetup& setup) {
    const std::optional<QString> text = ServiceUnitText(setup.monitorPath, setup.wantedBy);
    if (!text)
        return {false, QStringLiteral("systemd cannot run the monitor at ") + setup.monitorPath};
    // The service runs whatever is at that path: no one but root may be
    // able to put something else there.
    if (const std::optional<QString> why = NotRootOnly(setup.monitorPath))
        return {false, QStringLiteral("the service will not run the monitor at ") +
                           setup.monitorPath + QStringLiteral(": ") + *why};
    const QString path = UnitPath(setup);
    if (const std::optional<QString> failure = WriteUnit(path, *text))
        return {false, *failure};
    QString output = QStringLiteral("Unit written: ") + path;
    if (const auto failure = Attempt([&] { services.reload(); }))
        return {false, output + u'\n' + *failure};
    if (const auto failure = Attempt([&] { services.enableUnitFiles({path}); }))
        return {false, output + u'\n' + *failure};
    return {true, output + QStringLiteral("\nUnit enabled: ") + ServiceUnitName};
}

UnitReport RemoveUnit(SystemdServices& services, const ServiceSetup& setup) {
    QStringList lines;
    bool done = true;
    const auto note = [&](const std::optional<QString>& failure, const QString& success) {
        lines << failure.value_or(success);
        done = done && !failure;
    };
    note(Attempt([&] { services.disableUnitFiles({ServiceUnitName}); }),
         QStringLiteral("Unit disabled: ") + ServiceUnitName);
    const QString path = UnitPath(setup);
    QFile unit(path);
    const bool deleted = !unit.exists() || unit.remove();
    note(deleted ? std::nullopt
                 : std::optional(QStringLiteral("cannot delete ") + path + QStringLiteral(": ") +
                                 unit.errorString()),
         QStringLiteral("Unit deleted: ") + path);
    note(Attempt([&] { services.reload(); }), QStringLiteral("Units reloaded"));
    return {done, lines.join(u'\n')};
}

/*
 * Installs and removes the monitor's systemd unit and tells, step by step, how that went. Both
 * directions share the same split: the admin program writes or deletes the unit file, while
 * reloading, enabling and disabling go through SystemdServices, whose ServiceError becomes report
 * text here. Installing gives up at the first failure because each step builds on the one before;
 * removing carries on and gathers a line per step.
 */
#include "UnitInstallation.h"

#include "AdminProgram.h"
#include "ServiceSetup.h"
#include "ServiceUnit.h"
#include "platform/SystemdServices.h"

#include <QFile>

#include <optional>

namespace {

// Runs one step of systemd's; nothing when it went through.
template <typename Step> std::optional<QString> Attempt(Step step) {
    try {
        step();
        // An empty result means success, so a caller treats any value as the error text.
        // Exceptions other than ServiceError pass through.
        return std::nullopt;
    } catch (const ServiceError& error) {
        return QString::fromStdString(error.what());
    }
}

// Whether the package's unit is the one this monitor needs.
bool ShippedFits(const ServiceSetup& setup, const QString& text) {
    QFile shipped(setup.shippedUnitFile);
    // The comparison is byte for byte: a missing file or one different space already counts as not
    // fitting.
    return shipped.open(QIODevice::ReadOnly) && shipped.readAll() == text.toUtf8();
}

} // namespace

UnitReport InstallUnit(SystemdServices& services, const ServiceSetup& setup) {
    const std::optional<QString> text = ServiceUnitText(setup.monitorPath, setup.wantedBy);
    if (!text)
        return {false, QStringLiteral("systemd cannot run the monitor at ") + setup.monitorPath};
    QString unit = setup.shippedUnitFile;
    QString output = QStringLiteral("Unit shipped: ") + unit;
    if (!ShippedFits(setup, *text)) {
        const AdminReply written = AdminProgram(setup.adminCommand)
                                       .run({QStringLiteral("install-unit"), setup.monitorPath});
        if (!written.done)
            return {false, written.report};
        // The name is appended as it stands, so unitDirectory has to end in a slash. From here on
        // the written copy is enabled, not the shipped one.
        unit = setup.unitDirectory + ServiceUnitName;
        output = written.report;
    }
    // Reloading comes before enabling so that systemd has read a unit file written just above.
    if (const auto failure = Attempt([&] { services.reload(); }))
        return {false, output + u'\n' + *failure};
    if (const auto failure = Attempt([&] { services.enableUnitFiles({unit}); }))
        return {false, output + u'\n' + *failure};
    return {true, output + QStringLiteral("\nUnit enabled: ") + ServiceUnitName};
}

UnitReport RemoveUnit(SystemdServices& services, const ServiceSetup& setup) {
    QStringList lines;
    bool done = true;
    const auto note = [&](const std::optional<QString>& failure, const QString& success) {
        lines << failure.value_or(success);
        // One failure keeps done false, whatever later steps return.
        done = done && !failure;
    };
    note(Attempt([&] { services.disableUnitFiles({ServiceUnitName}); }),
         QStringLiteral("Unit disabled: ") + ServiceUnitName);
    // Only a unit in unitDirectory is deleted; the package's own file stays.
    if (QFile::exists(setup.unitDirectory + ServiceUnitName)) {
        const AdminReply deleted =
            AdminProgram(setup.adminCommand).run({QStringLiteral("remove-unit")});
        note(deleted.done ? std::nullopt : std::optional(deleted.report), deleted.report);
    }
    note(Attempt([&] { services.reload(); }), QStringLiteral("Units reloaded"));
    return {done, lines.join(u'\n')};
}

#include "ManagerLog.h"

#include "platform/Prompts.h"

#include <QCoreApplication>

LogSetup ManagerLogSetup(const Clock& clock, Prompts& prompts, const QString& userFolder,
                         const std::optional<Account>& user) {
    const bool forUser = user && !userFolder.isEmpty();
    return {QStringLiteral("[Ventaro_Service] "),
            QStringLiteral("Ventaro.log"),
            &clock,
            [&prompts](const QString& reason) {
                prompts.notice(Prompts::Icon::Critical, QCoreApplication::applicationName(),
                               reason);
            },
            forUser ? userFolder : QString(),
            forUser ? user : std::nullopt};
}

/*
 * The returned setup holds the clock by pointer and the prompts by reference, so both must outlive
 * whatever logs with it.
 */
#include "ManagerLog.h"

#include "platform/Prompts.h"

#include <QCoreApplication>

LogSetup ManagerLogSetup(const Clock& clock, Prompts& prompts) {
    return {QStringLiteral("[Ventaro_Service] "), QStringLiteral("Ventaro.log"), &clock,
            [&prompts](const QString& reason) {
                prompts.notice(Prompts::Icon::Critical, QCoreApplication::applicationName(),
                               reason);
            }};
}

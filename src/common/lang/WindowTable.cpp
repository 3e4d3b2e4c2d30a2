/*
 * Loads a window's embedded translation JSON, or logs the reason and returns an empty table.
 */
#include "WindowTable.h"

#include "common/log/DiagnosticLog.h"

TranslationTable WindowTable(const QString& windowClass) {
    QString error;
    auto table =
        TranslationTable::fromFile(QStringLiteral(":/lang/%1.json").arg(windowClass), &error);
    if (table)
        return std::move(*table);
    WriteLog(error);
    return {};
}

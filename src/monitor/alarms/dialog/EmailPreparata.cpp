/*
 * Turns the port text into a number and words the message for a text that fails.
 */
#include "EmailPreparata.h"

std::optional<int> PortNumber(const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    // Empty text, letters or an overflow leave ok false.
    return ok ? std::optional<int>(port) : std::nullopt;
}

QString PortErrorText(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

/*
 * Turns messages and questions into log lines through Log and WriteLog and answers without
 * waiting; file, colour and preview requests are dropped without a line.
 */
#include "LoggedPrompts.h"

#include "DiagnosticLog.h"

#include <QColor>

namespace {

void Log(const QString& kind, const QString& title, const QString& text) {
    WriteLog(kind + QStringLiteral(" (no one to show it): ") + title + QStringLiteral(": ") + text);
}

} // namespace

void LoggedPrompts::message(Icon, const QString& title, const QString& text) {
    Log(QStringLiteral("Message"), title, text);
}

void LoggedPrompts::notice(Icon, const QString& title, const QString& text) {
    Log(QStringLiteral("Message"), title, text);
}

Prompts::Answer LoggedPrompts::confirm(const QString& title, const QString& text, Choice choice) {
    Log(QStringLiteral("Question"), title, text);
    // The refusal has to be one the question offers: Cancel for OkCancel, No otherwise.
    return choice == Choice::OkCancel ? Answer::Cancel : Answer::No;
}

QString LoggedPrompts::saveFileName(const QString&, const QString&, const QString&) {
    return {};
}

QString LoggedPrompts::openFileName(const QString&, const QString&, const QString&) {
    return {};
}

QColor LoggedPrompts::chooseColor(const QColor&) {
    // A default-constructed QColor is invalid, so isValid() tells no choice from black.
    return {};
}

void LoggedPrompts::printPreview(QPrinter&, const QString&, const PagePainter&) {}

/*
 * Overrides event delivery so that an escaping exception is reported and the event is returned as
 * not handled.
 */
#include "VentaroApplication.h"

#include "platform/Prompts.h"

#include <cstdio>
#include <exception>

VentaroApplication::VentaroApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool VentaroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
    return false;
}

void VentaroApplication::showError(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    // The text has already gone to stderr; before setPrompts supplies an object, that is the sole
    // report.
    if (prompts_)
        prompts_->notice(Prompts::Icon::Critical, applicationDisplayName(), text);
}

/*
 * Opens and program starts are only appended to public lists and reported as successful;
 * application lookups answer from the added types.
 */
#include "FakeShell.h"

bool FakeShell::open(const QString& fileOrUrl) {
    opened.append(fileOrUrl);
    return true;
}

bool FakeShell::startProgram(const QString& program, const QStringList& arguments) {
    started.append(QStringList{program} + arguments);
    return true;
}

bool FakeShell::hasApplicationFor(const QString& mimeType) {
    return mimeTypes_.contains(mimeType);
}

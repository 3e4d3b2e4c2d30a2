#pragma once

#include "Shell.h"

// The freedesktop.org desktop: xdg-open and xdg-mime.
class XdgShell final : public Shell {
public:
    bool open(const QString& fileOrUrl) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool hasApplicationFor(const QString& mimeType) override;
};

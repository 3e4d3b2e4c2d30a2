#pragma once

#include "platform/Shell.h"

#include <QSet>
#include <QStringList>

// Records what would have been handed to the desktop; starts nothing.
class FakeShell final : public Shell {
public:
    bool open(const QString& fileOrUrl) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool hasApplicationFor(const QString& mimeType) override;

    void addApplicationFor(const QString& mimeType) { mimeTypes_.insert(mimeType); }

    QStringList opened;
    QList<QStringList> started; // program first, then its arguments

private:
    QSet<QString> mimeTypes_;
};

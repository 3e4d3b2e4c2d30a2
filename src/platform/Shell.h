#pragma once

#include <QString>

// Hands files, addresses and programs to the desktop.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file or URL with the desktop's default application.
    virtual bool open(const QString& fileOrUrl) = 0;
    // Starts a program detached; never through a shell.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Whether the desktop has an application for this MIME type.
    virtual bool hasApplicationFor(const QString& mimeType) = 0;
};

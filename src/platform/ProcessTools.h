#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Some process of the machine, of any user, runs a program of this file
// name, in any case: its program file's name, or the name it was started as.
bool ProcessRunning(const QString& fileName);

// This is a 32-bit build running on a 64-bit kernel.
bool IsRunning32On64();

// Runs the program with its arguments, no shell between, in the working
// directory, and waits for it without a time limit. What it wrote to its
// standard output and error comes back whole, as bytes; nothing when it
// could not be started.
QByteArray RunCommand(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory);

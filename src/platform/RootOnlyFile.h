#pragma once

#include <QString>

#include <optional>

// Whether only root can change what runs from `path`: the file and every
// folder above it, along the path as given and along the one its links lead
// to, belong to root and are writable by no one else (a folder with the
// sticky bit, like /tmp, may be: no one else can replace root's entries in
// it). Nothing when so; otherwise the first reason why not.
std::optional<QString> NotRootOnly(const QString& path);

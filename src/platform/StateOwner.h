#pragma once

#include <QString>

// Gives `path`, and every folder between `folder` and it, to the owner and
// group of `folder`: what root writes into a service's state folder must be
// readable by the service's account. Links are never followed. False when
// `path` does not lie below `folder` or a change fails.
bool GiveToFolderOwner(const QString& folder, const QString& path);

#pragma once

#include <QString>

#include <functional>

// A window's message text by its identifier, in the active language.
using TextLookup = std::function<QString(const QString&)>;

// Fills the member named after its identifier through a TextLookup called
// `lookup`, so that a name is never written twice.
#define VENTARO_LOOKUP(id) id = lookup(QStringLiteral(#id))

#pragma once

#include "common/lang/TextLookup.h"

#include <QString>

// The cloud link's message texts in the active language, from the main
// window's translation table.
struct CloudStrings {
    QString strsUserPassInvalid;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const TextLookup& lookup);
};

#pragma once

#include "common/lang/TextLookup.h"

#include <QString>

// The cloud link's message texts in the active language, from the main
// window's translation table.
struct CloudStrings {
    QString strsUserPassInvalid;
    // %1: the transport's words.
    QString strsServerNonRaggiungibile;
    // %1: the HTTP status of the answer that could not be read.
    QString strsRispostaServerNonValida;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const TextLookup& lookup);
};

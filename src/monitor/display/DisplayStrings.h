#pragma once

#include "common/lang/TextLookup.h"

#include <QString>

// The displays' message texts in the active language, from the main
// window's translation table.
struct DisplayStrings {
    QString strsDataOra;
    // %1: the full path of the file looked for.
    QString strsFileNonTrovato;
    QString strsRilevata;
    QString strsTemp;
    QString strsTempUmi;
    QString strsTitoloGrafico_T;
    QString strsTitoloGrafico_T_U;
    QString strsTitoloGrafico_U;
    QString strsUmi;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const TextLookup& lookup);
};
